-- Document totals kept in the heads, so the document lists sum and order by amount
-- without reading every line of every document: TPrice_Raw is the document's amount
-- in ten-thousandths (an integer, exact), kept by triggers on the lines whatever writes
-- them, and set from the lines already there when a head is inserted. The heads' views
-- show it as TPrice.
-- Sales: each line counts its quantities times its prices (the charged prices, not the
-- invoice prices of a reimbursement); purchases: each line's T_Price.

alter table Yw_SaHead add column TPrice_Raw integer default 0;
alter table Yw_InHead add column TPrice_Raw integer default 0;

update Yw_SaHead set TPrice_Raw = (
  select coalesce(sum(coalesce(d.SaNum1, 0) * cast(round(coalesce(d.Sa_Price1, 0) * 10000) as integer)
                    + coalesce(d.SaNum2, 0) * cast(round(coalesce(d.Sa_Price2, 0) * 10000) as integer)
                    + coalesce(d.SaNum3, 0) * cast(round(coalesce(d.Sa_Price3, 0) * 10000) as integer)), 0)
  from Yw_SaDetail d where d.SaMain_Id = Yw_SaHead.SaHead_Id);
update Yw_InHead set TPrice_Raw = (
  select coalesce(sum(cast(round(coalesce(d.T_Price, 0) * 10000) as integer)), 0)
  from Yw_InDetail d where d.InMain_Id = Yw_InHead.InHead_ID);

create trigger TR_Yw_SaDetail_Total_Ins after insert on Yw_SaDetail
begin update Yw_SaHead set TPrice_Raw = coalesce(TPrice_Raw, 0) + coalesce(new.SaNum1, 0) * cast(round(coalesce(new.Sa_Price1, 0) * 10000) as integer) + coalesce(new.SaNum2, 0) * cast(round(coalesce(new.Sa_Price2, 0) * 10000) as integer) + coalesce(new.SaNum3, 0) * cast(round(coalesce(new.Sa_Price3, 0) * 10000) as integer) where SaHead_Id = new.SaMain_Id; end;
create trigger TR_Yw_SaDetail_Total_Del after delete on Yw_SaDetail
begin update Yw_SaHead set TPrice_Raw = coalesce(TPrice_Raw, 0) - coalesce(old.SaNum1, 0) * cast(round(coalesce(old.Sa_Price1, 0) * 10000) as integer) - coalesce(old.SaNum2, 0) * cast(round(coalesce(old.Sa_Price2, 0) * 10000) as integer) - coalesce(old.SaNum3, 0) * cast(round(coalesce(old.Sa_Price3, 0) * 10000) as integer) where SaHead_Id = old.SaMain_Id; end;
create trigger TR_Yw_SaDetail_Total_Upd after update of SaMain_Id, SaNum1, SaNum2, SaNum3, Sa_Price1, Sa_Price2, Sa_Price3 on Yw_SaDetail
begin update Yw_SaHead set TPrice_Raw = coalesce(TPrice_Raw, 0) - coalesce(old.SaNum1, 0) * cast(round(coalesce(old.Sa_Price1, 0) * 10000) as integer) - coalesce(old.SaNum2, 0) * cast(round(coalesce(old.Sa_Price2, 0) * 10000) as integer) - coalesce(old.SaNum3, 0) * cast(round(coalesce(old.Sa_Price3, 0) * 10000) as integer) where SaHead_Id = old.SaMain_Id; update Yw_SaHead set TPrice_Raw = coalesce(TPrice_Raw, 0) + coalesce(new.SaNum1, 0) * cast(round(coalesce(new.Sa_Price1, 0) * 10000) as integer) + coalesce(new.SaNum2, 0) * cast(round(coalesce(new.Sa_Price2, 0) * 10000) as integer) + coalesce(new.SaNum3, 0) * cast(round(coalesce(new.Sa_Price3, 0) * 10000) as integer) where SaHead_Id = new.SaMain_Id; end;
create trigger TR_Yw_SaHead_Total after insert on Yw_SaHead
begin update Yw_SaHead set TPrice_Raw = (select coalesce(sum(coalesce(d.SaNum1, 0) * cast(round(coalesce(d.Sa_Price1, 0) * 10000) as integer) + coalesce(d.SaNum2, 0) * cast(round(coalesce(d.Sa_Price2, 0) * 10000) as integer) + coalesce(d.SaNum3, 0) * cast(round(coalesce(d.Sa_Price3, 0) * 10000) as integer)), 0) from Yw_SaDetail d where d.SaMain_Id = new.SaHead_Id) where SaHead_Id = new.SaHead_Id; end;

create trigger TR_Yw_InDetail_Total_Ins after insert on Yw_InDetail
begin update Yw_InHead set TPrice_Raw = coalesce(TPrice_Raw, 0) + cast(round(coalesce(new.T_Price, 0) * 10000) as integer) where InHead_ID = new.InMain_Id; end;
create trigger TR_Yw_InDetail_Total_Del after delete on Yw_InDetail
begin update Yw_InHead set TPrice_Raw = coalesce(TPrice_Raw, 0) - cast(round(coalesce(old.T_Price, 0) * 10000) as integer) where InHead_ID = old.InMain_Id; end;
create trigger TR_Yw_InDetail_Total_Upd after update of InMain_Id, T_Price on Yw_InDetail
begin update Yw_InHead set TPrice_Raw = coalesce(TPrice_Raw, 0) - cast(round(coalesce(old.T_Price, 0) * 10000) as integer) where InHead_ID = old.InMain_Id; update Yw_InHead set TPrice_Raw = coalesce(TPrice_Raw, 0) + cast(round(coalesce(new.T_Price, 0) * 10000) as integer) where InHead_ID = new.InMain_Id; end;
create trigger TR_Yw_InHead_Total after insert on Yw_InHead
begin update Yw_InHead set TPrice_Raw = (select coalesce(sum(cast(round(coalesce(d.T_Price, 0) * 10000) as integer)), 0) from Yw_InDetail d where d.InMain_Id = new.InHead_ID) where InHead_ID = new.InHead_ID; end;

-- The amount as a number (exact to the ten-thousandth for any shop's amounts).
drop view if exists V_Yw_SaHead;
create view V_Yw_SaHead as
select h.*, coalesce(h.TPrice_Raw, 0) / 10000.0 as TPrice
from Yw_SaHead h;
drop view if exists V_Yw_InHead;
create view V_Yw_InHead as
select h.*, coalesce(h.TPrice_Raw, 0) / 10000.0 as TPrice
from Yw_InHead h;

-- The lists' usual orders and searches.
create index IX_Yw_SaHead_Date on Yw_SaHead(Sa_Date);
create index IX_Yw_InHead_Date on Yw_InHead(In_Date);
create index IX_Yw_SaHead_Total on Yw_SaHead(TPrice_Raw);
create index IX_Yw_InHead_Total on Yw_InHead(TPrice_Raw);

-- The open documents of receivables and payables take the kept totals too.
drop view if exists V_Cw_YsKOpen;
create view V_Cw_YsKOpen as
select h.ClientId as KhId, 1 as type, h.SaHead_Id as mId, h.Sa_AutoNum as Bh,
       case when coalesce(h.TPrice_Raw, 0) < 0 then '-' else '' end || (abs(coalesce(h.TPrice_Raw, 0)) / 10000)
       || rtrim(rtrim('.' || substr('0000' || (abs(coalesce(h.TPrice_Raw, 0)) % 10000), -4), '0'), '.') as TPrice,
       h.Sa_Date as YwDate, h.ClientName as KhName
from Yw_SaHead h
     join tCw_QkPayType k on k.QkPayType = coalesce(trim(h.PayType), '')
where h.SaFlag = 2;
drop view if exists V_Cw_YfKOpen;
create view V_Cw_YfKOpen as
select h.GysId as KhId, 2 as type, h.InHead_ID as mId, h.In_AutoNum as Bh,
       case when coalesce(h.TPrice_Raw, 0) < 0 then '-' else '' end || (abs(coalesce(h.TPrice_Raw, 0)) / 10000)
       || rtrim(rtrim('.' || substr('0000' || (abs(coalesce(h.TPrice_Raw, 0)) % 10000), -4), '0'), '.') as TPrice,
       h.In_Date as YwDate, h.ClientName as KhName
from Yw_InHead h
     join tCw_QkPayType k on k.QkPayType = coalesce(trim(h.PayType), '')
where h.InFlag = 2;
