-- Finance: account numbers (tCw_AccNo), finance accounts (tCw_Cwzgl), payment and
-- receipt vouchers with their lines (tCw_PayMst/tCw_Paydlt, tCw_ReceivMst/
-- tCw_Receivdlt), single entries of other income and expense (tCw_QtszGl, sType 1
-- income, 0 expense), vouchers of other income and expense (tCw_QtszMst/tCw_QtszDlt),
-- and the receivables and payables still open (V_Cw_YsYfKDetail, V_Cw_YsKHz, V_Cw_YfKHz).
-- Money columns are exact decimal text (see step 2); dates ISO text. Operator names
-- (Biller, Kdr...) take a whole operator name. Voucher lines keep their position in
-- ItemIndex (1..n, as the voucher window shows them).
--
-- Which documents are still open (应收/应付):
--   an audited sale (Yw_SaHead.SaFlag = 2) is a receivable of its client, an audited
--   purchase (Yw_InHead.InFlag = 2) a payable to its supplier, as long as its
--   settlement method (PayType, blanks at either end ignored) is empty or one of the
--   credit methods. The credit methods are the list [欠款结算方式] of sys\WjOptions.ini
--   (shipped: 月结, 赊欠, 欠款). tCw_QkPayType holds '' (no method) and that list for
--   the views; the finance package writes it again from the options file whenever it
--   differs, before it shows receivables or payables. A document is settled by writing
--   a method that is not a credit method into its PayType (the receivable/payable
--   detail window); it then leaves both views. Saved, not audited documents are never
--   open: they may still change. The amount is the document's total as its list shows
--   it (V_Yw_SaHead, V_Yw_InHead).

create table tCw_AccNo (
  AccNo  varchar(16) not null primary key
);

create table tCw_Cwzgl (
  CwzglId  integer not null primary key,
  cName    varchar(20),
  SrPrice  decimal_text default 0,
  ZcPrice  decimal_text default 0,
  TPrice   decimal_text default 0
);

create table tCw_PayMst (
  PayMstId   integer not null primary key,
  BillNo     varchar(16),
  ReBillNo   varchar(16),
  SCode      varchar(20),
  AccNo      varchar(16),
  IAmount    decimal_text default 0,
  Charger    varchar(12),
  CheckNo    varchar(20),
  Remark     varchar(60),
  Pay        decimal_text default 0,
  Biller     varchar(50),
  BillDate   date,
  Checker    varchar(50),
  CheckDate  date
);
create index IX_tCw_PayMst_BillNo on tCw_PayMst(BillNo);
create index IX_tCw_PayMst_SCode on tCw_PayMst(SCode);

create table tCw_Paydlt (
  PayDltId      integer not null primary key,
  PayMstId      integer not null,
  ItemIndex     integer default 0,
  BillNo        varchar(16),
  BusinessNo    varchar(30),
  BusinessDate  date,
  RctType       varchar(20),
  PayAble       decimal_text default 0,
  Payabled      decimal_text default 0,
  Pay           decimal_text default 0,
  NextType      varchar(20),
  Remark        varchar(60)
);
create index IX_tCw_Paydlt_Mst on tCw_Paydlt(PayMstId);

create table tCw_ReceivMst (
  RecMstId   integer not null primary key,
  BillNo     varchar(16),
  ReBillNo   varchar(16),
  CCode      varchar(20),
  AccNo      varchar(16),
  IAmount    decimal_text default 0,
  Charger    varchar(12),
  CheckNo    varchar(20),
  Remark     varchar(60),
  Biller     varchar(50),
  BillDate   date,
  Checker    varchar(50),
  CheckDate  date
);
create index IX_tCw_ReceivMst_BillNo on tCw_ReceivMst(BillNo);
create index IX_tCw_ReceivMst_CCode on tCw_ReceivMst(CCode);

create table tCw_Receivdlt (
  RecDltId      integer not null primary key,
  RecMstId      integer not null,
  ItemIndex     integer default 0,
  BillNo        varchar(16),
  BusinessNo    varchar(30),
  BusinessDate  date,
  NextType      varchar(20),
  RctType       varchar(20),
  Receiv        decimal_text default 0,
  ReceivAble    decimal_text default 0,
  Receivabled   decimal_text default 0,
  Remark        varchar(60)
);
create index IX_tCw_Receivdlt_Mst on tCw_Receivdlt(RecMstId);

create table tCw_QtszGl (
  QtszGlId  integer not null primary key,
  sType     integer default 1,
  SzBh      varchar(20),
  PzNo      varchar(30),
  Szxm      varchar(30),
  SzJe      decimal_text default 0,
  SzFs      varchar(20),
  Jeqx      varchar(30),
  Kd_Date   date,
  Kdr       varchar(12),
  sState    integer default 1,
  Remark    varchar(250)
);
create index IX_tCw_QtszGl_Type on tCw_QtszGl(sType, QtszGlId);

create table tCw_QtszMst (
  QtszMstId  integer not null primary key,
  SzNo       varchar(16),
  PzNo       varchar(16),
  Remark     varchar(60),
  Kdr        varchar(50),
  Kd_Date    date,
  Shr        varchar(50),
  Sh_Date    date,
  sState     integer
);
create index IX_tCw_QtszMst_SzNo on tCw_QtszMst(SzNo);

create table tCw_QtszDlt (
  QtszDltId   integer not null primary key,
  MstId_Dlt   integer not null,
  Xh_QtszDlt  integer default 0,
  DltNo       varchar(16),
  Remark      varchar(60),
  sType       varchar(20),
  Jbr         varchar(20),
  CwzId_Qtsz  integer,
  SrJe        decimal_text default 0,
  ZcJe        decimal_text default 0,
  FpJe        decimal_text default 0,
  ZpNo        varchar(20)
);
create index IX_tCw_QtszDlt_Mst on tCw_QtszDlt(MstId_Dlt);

-- The settlement methods that leave a document open (see the rule above): '' (none)
-- and the credit methods of the options file.
create table tCw_QkPayType (
  QkPayType  varchar(30) not null primary key
);

-- Partners by number (voucher lists name the partner of SCode / CCode).
create index IX_Jb_Client_No on Jb_Client(ClientNo);
create index IX_Jb_Gys_No on Jb_Gys(ClientNo);
-- The open documents of all partners are read through these, not through every
-- document ever audited.
create index IX_Yw_SaHead_Open on Yw_SaHead(coalesce(trim(PayType), ''), ClientId) where SaFlag = 2;
create index IX_Yw_InHead_Open on Yw_InHead(coalesce(trim(PayType), ''), GysId) where InFlag = 2;

-- The open documents (rule above), one row each: KhId the partner (client for type 1,
-- supplier for type 2), mId the head's key, Bh its number, TPrice its total, YwDate
-- its date; KhName the partner's name as the document has it. Sales and purchases
-- apart (V_Cw_YsKOpen, V_Cw_YfKOpen), and together (V_Cw_YsYfKDetail). The join reads
-- only the audited documents of the listed methods (IX_Yw_SaHead_Open, IX_Yw_InHead_Open).
create view V_Cw_YsKOpen as
select h.ClientId as KhId, 1 as type, h.SaHead_Id as mId, h.Sa_AutoNum as Bh,
       (select case when v < 0 then '-' else '' end || (abs(v) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(v) % 10000), -4), '0'), '.')
        from (select coalesce(sum(coalesce(d.SaNum1, 0) * cast(round(coalesce(d.Sa_Price1, 0) * 10000) as integer)
                      + coalesce(d.SaNum2, 0) * cast(round(coalesce(d.Sa_Price2, 0) * 10000) as integer)
                      + coalesce(d.SaNum3, 0) * cast(round(coalesce(d.Sa_Price3, 0) * 10000) as integer)), 0) as v
              from Yw_SaDetail d where d.SaMain_Id = h.SaHead_Id)) as TPrice,
       h.Sa_Date as YwDate, h.ClientName as KhName
from Yw_SaHead h
     join tCw_QkPayType k on k.QkPayType = coalesce(trim(h.PayType), '')
where h.SaFlag = 2;

create view V_Cw_YfKOpen as
select h.GysId as KhId, 2 as type, h.InHead_ID as mId, h.In_AutoNum as Bh,
       (select case when v < 0 then '-' else '' end || (abs(v) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(v) % 10000), -4), '0'), '.')
        from (select coalesce(sum(cast(round(coalesce(d.T_Price, 0) * 10000) as integer)), 0) as v
              from Yw_InDetail d where d.InMain_Id = h.InHead_ID)) as TPrice,
       h.In_Date as YwDate, h.ClientName as KhName
from Yw_InHead h
     join tCw_QkPayType k on k.QkPayType = coalesce(trim(h.PayType), '')
where h.InFlag = 2;

create view V_Cw_YsYfKDetail as
select KhId, type, mId, Bh, TPrice, YwDate, KhName from V_Cw_YsKOpen
union all
select KhId, type, mId, Bh, TPrice, YwDate, KhName from V_Cw_YfKOpen;

-- Who owes what: one row per partner with open documents, clients (V_Cw_YsKHz) and
-- suppliers (V_Cw_YfKHz): Client_Id and ClientName (the partner's, or the documents'
-- name when the partner is gone), ClientNo, Lxdh, the number of open documents
-- (BillCount), their total (OpenJe) and the dates of the oldest and newest (FirstDate,
-- LastDate). Grouped by +KhId: the open documents are read through their index and
-- grouped afterwards, not every document read in partner order.
create view V_Cw_YsKHz as
select s.KhId as Client_Id, p.ClientNo, coalesce(p.ClientName, s.KhName) as ClientName, p.Lxdh,
       s.BillCount, case when s.v4 < 0 then '-' else '' end || (abs(s.v4) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(s.v4) % 10000), -4), '0'), '.') as OpenJe, s.FirstDate, s.LastDate
from (select +KhId as KhId, count(*) as BillCount, sum(cast(round(TPrice * 10000) as integer)) as v4, min(YwDate) as FirstDate,
             max(YwDate) as LastDate, max(KhName) as KhName
      from V_Cw_YsKOpen group by +KhId) s
     left join Jb_Client p on p.Client_Id = s.KhId;

create view V_Cw_YfKHz as
select s.KhId as Client_Id, p.ClientNo, coalesce(p.ClientName, s.KhName) as ClientName, p.Lxdh,
       s.BillCount, case when s.v4 < 0 then '-' else '' end || (abs(s.v4) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(s.v4) % 10000), -4), '0'), '.') as OpenJe, s.FirstDate, s.LastDate
from (select +KhId as KhId, count(*) as BillCount, sum(cast(round(TPrice * 10000) as integer)) as v4, min(YwDate) as FirstDate,
             max(YwDate) as LastDate, max(KhName) as KhName
      from V_Cw_YfKOpen group by +KhId) s
     left join Jb_Gys p on p.Client_Id = s.KhId;

-- Voucher lists: the head, the partner its code names (Client_Id, ClientName) and the
-- total of its lines (TPay, TReceiv).
create view V_Cw_PayMst as
select m.*,
       (select min(g.Client_Id) from Jb_Gys g where g.ClientNo = m.SCode) as Client_Id,
       (select min(g.ClientName) from Jb_Gys g where g.ClientNo = m.SCode) as ClientName,
       (select case when v < 0 then '-' else '' end || (abs(v) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(v) % 10000), -4), '0'), '.')
        from (select coalesce(sum(cast(round(coalesce(d.Pay, 0) * 10000) as integer)), 0) as v
              from tCw_Paydlt d where d.PayMstId = m.PayMstId)) as TPay
from tCw_PayMst m;

create view V_Cw_ReceivMst as
select m.*,
       (select min(c.Client_Id) from Jb_Client c where c.ClientNo = m.CCode) as Client_Id,
       (select min(c.ClientName) from Jb_Client c where c.ClientNo = m.CCode) as ClientName,
       (select case when v < 0 then '-' else '' end || (abs(v) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(v) % 10000), -4), '0'), '.')
        from (select coalesce(sum(cast(round(coalesce(d.Receiv, 0) * 10000) as integer)), 0) as v
              from tCw_Receivdlt d where d.RecMstId = m.RecMstId)) as TReceiv
from tCw_ReceivMst m;

-- Vouchers of other income and expense with the totals of their lines.
create view V_Cw_QtszMst as
select m.*,
       (select case when v < 0 then '-' else '' end || (abs(v) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(v) % 10000), -4), '0'), '.')
        from (select coalesce(sum(cast(round(coalesce(d.SrJe, 0) * 10000) as integer)), 0) as v
              from tCw_QtszDlt d where d.MstId_Dlt = m.QtszMstId)) as TSrJe,
       (select case when v < 0 then '-' else '' end || (abs(v) / 10000) || rtrim(rtrim('.' || substr('0000' || (abs(v) % 10000), -4), '0'), '.')
        from (select coalesce(sum(cast(round(coalesce(d.ZcJe, 0) * 10000) as integer)), 0) as v
              from tCw_QtszDlt d where d.MstId_Dlt = m.QtszMstId)) as TZcJe
from tCw_QtszMst m;
