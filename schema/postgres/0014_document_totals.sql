-- Document totals kept in the heads, so the document lists sum and order by amount
-- without reading every line of every document: TPrice_Raw is the document's amount
-- in ten-thousandths (an integer, exact), kept by triggers on the lines whatever writes
-- them, and set from the lines already there when a head is inserted. The heads' views
-- show it as TPrice.
-- Sales: each line counts its quantities times its prices (the charged prices, not the
-- invoice prices of a reimbursement); purchases: each line's T_Price.

alter table Yw_SaHead add column TPrice_Raw bigint default 0;
alter table Yw_InHead add column TPrice_Raw bigint default 0;

update Yw_SaHead set TPrice_Raw = (
  select coalesce(round(sum(coalesce(d.SaNum1, 0) * coalesce(d.Sa_Price1, 0) + coalesce(d.SaNum2, 0) * coalesce(d.Sa_Price2, 0)
                            + coalesce(d.SaNum3, 0) * coalesce(d.Sa_Price3, 0)) * 10000), 0)
  from Yw_SaDetail d where d.SaMain_Id = Yw_SaHead.SaHead_Id);
update Yw_InHead set TPrice_Raw = (
  select coalesce(round(sum(coalesce(d.T_Price, 0)) * 10000), 0)
  from Yw_InDetail d where d.InMain_Id = Yw_InHead.InHead_ID);

create function wj_sa_line_total() returns trigger language plpgsql as $$ begin
  if tg_op <> 'INSERT' then
    update Yw_SaHead set TPrice_Raw = coalesce(TPrice_Raw, 0) - round((coalesce(old.SaNum1, 0) * coalesce(old.Sa_Price1, 0) + coalesce(old.SaNum2, 0) * coalesce(old.Sa_Price2, 0) + coalesce(old.SaNum3, 0) * coalesce(old.Sa_Price3, 0)) * 10000) where SaHead_Id = old.SaMain_Id; end if; if tg_op <> 'DELETE' then
    update Yw_SaHead set TPrice_Raw = coalesce(TPrice_Raw, 0) + round((coalesce(new.SaNum1, 0) * coalesce(new.Sa_Price1, 0) + coalesce(new.SaNum2, 0) * coalesce(new.Sa_Price2, 0) + coalesce(new.SaNum3, 0) * coalesce(new.Sa_Price3, 0)) * 10000) where SaHead_Id = new.SaMain_Id; end if; return null; end $$;
create trigger TR_Yw_SaDetail_Total after insert or delete or update of SaMain_Id, SaNum1, SaNum2, SaNum3, Sa_Price1, Sa_Price2, Sa_Price3
  on Yw_SaDetail for each row execute function wj_sa_line_total();
create function wj_sa_head_total() returns trigger language plpgsql as $$ begin
  new.TPrice_Raw := (select coalesce(round(sum(coalesce(d.SaNum1, 0) * coalesce(d.Sa_Price1, 0) + coalesce(d.SaNum2, 0) * coalesce(d.Sa_Price2, 0) + coalesce(d.SaNum3, 0) * coalesce(d.Sa_Price3, 0)) * 10000), 0) from Yw_SaDetail d where d.SaMain_Id = new.SaHead_Id); return new; end $$;
create trigger TR_Yw_SaHead_Total before insert on Yw_SaHead for each row execute function wj_sa_head_total();

create function wj_in_line_total() returns trigger language plpgsql as $$ begin
  if tg_op <> 'INSERT' then
    update Yw_InHead set TPrice_Raw = coalesce(TPrice_Raw, 0) - round(coalesce(old.T_Price, 0) * 10000) where InHead_ID = old.InMain_Id; end if; if tg_op <> 'DELETE' then
    update Yw_InHead set TPrice_Raw = coalesce(TPrice_Raw, 0) + round(coalesce(new.T_Price, 0) * 10000) where InHead_ID = new.InMain_Id; end if; return null; end $$;
create trigger TR_Yw_InDetail_Total after insert or delete or update of InMain_Id, T_Price
  on Yw_InDetail for each row execute function wj_in_line_total();
create function wj_in_head_total() returns trigger language plpgsql as $$ begin
  new.TPrice_Raw := (select coalesce(round(sum(coalesce(d.T_Price, 0)) * 10000), 0) from Yw_InDetail d where d.InMain_Id = new.InHead_ID); return new; end $$;
create trigger TR_Yw_InHead_Total before insert on Yw_InHead for each row execute function wj_in_head_total();

-- The amount as an exact number.
drop view if exists V_Yw_SaHead;
create view V_Yw_SaHead as
select h.*, round(coalesce(h.TPrice_Raw, 0) / 10000.0, 4) as TPrice
from Yw_SaHead h;
drop view if exists V_Yw_InHead;
create view V_Yw_InHead as
select h.*, round(coalesce(h.TPrice_Raw, 0) / 10000.0, 4) as TPrice
from Yw_InHead h;

-- The lists' usual orders and searches.
create index IX_Yw_SaHead_Date on Yw_SaHead(Sa_Date);
create index IX_Yw_InHead_Date on Yw_InHead(In_Date);
create index IX_Yw_SaHead_Total on Yw_SaHead(TPrice_Raw);
create index IX_Yw_InHead_Total on Yw_InHead(TPrice_Raw);

-- The open documents of receivables and payables take the kept totals too.
create or replace view V_Cw_YsKOpen as
select h.ClientId as KhId, 1 as type, h.SaHead_Id as mId, h.Sa_AutoNum as Bh,
       round(coalesce(h.TPrice_Raw, 0) / 10000.0, 4) as TPrice,
       h.Sa_Date as YwDate, h.ClientName as KhName
from Yw_SaHead h
     join tCw_QkPayType k on k.QkPayType = coalesce(trim(h.PayType), '')
where h.SaFlag = 2;
create or replace view V_Cw_YfKOpen as
select h.GysId as KhId, 2 as type, h.InHead_ID as mId, h.In_AutoNum as Bh,
       round(coalesce(h.TPrice_Raw, 0) / 10000.0, 4) as TPrice,
       h.In_Date as YwDate, h.ClientName as KhName
from Yw_InHead h
     join tCw_QkPayType k on k.QkPayType = coalesce(trim(h.PayType), '')
where h.InFlag = 2;
