-- The basic-data lists (clients, suppliers, workers, goods) and the stock view.
--
-- V_Yw_KcData gives the same rows and columns as before, but each goods' totals are
-- summed from its own stock rows (IX_Yw_KcData_Goods_Pc) when a row is read, instead of
-- grouping every stock row of the shop first: a list's first screen and a search read
-- only the goods they show, whatever the number of goods. The type name is read the
-- same way, so counting the list counts Jb_Goods alone.
drop view V_Yw_KcData;
create view V_Yw_KcData as
select g.*, (select t.TypeName from Jb_GoodsType t where t.MeId = g.TypeId_Goods) as TypeName,
       coalesce(g.GoodsName, '') || case when coalesce(g.GoodsNo, '') <> '' then '(' || g.GoodsNo || ')' else '' end as Name_No,
       coalesce((select sum(k.KcNum_Unit1) from Yw_KcData k where k.GoodsId_Kc = g.Goods_Id), 0) as KcNum_Unit1,
       coalesce((select sum(k.KcNum_Unit2) from Yw_KcData k where k.GoodsId_Kc = g.Goods_Id), 0) as KcNum_Unit2,
       coalesce((select sum(k.KcNum_Unit3) from Yw_KcData k where k.GoodsId_Kc = g.Goods_Id), 0) as KcNum_Unit3,
       coalesce((select sum(coalesce(k.KcNum_Unit1, 0)
                              * (case when g.uNum1_2 > 0 then g.uNum1_2 else 1 end) * (case when g.uNum2_3 > 0 then g.uNum2_3 else 1 end)
                            + coalesce(k.KcNum_Unit2, 0) * (case when g.uNum2_3 > 0 then g.uNum2_3 else 1 end)
                            + coalesce(k.KcNum_Unit3, 0))
                 from Yw_KcData k where k.GoodsId_Kc = g.Goods_Id), 0) as TuNum
from Jb_Goods g;

-- "开头是" on goods names: SQLite's like ignores the case of A-Z, so only an index
-- that ignores it too can answer a prefix.
create index IX_Jb_Goods_Name_Nc on Jb_Goods(GoodsName collate nocase);

-- Workers sorted by number or name.
create index IX_Jb_Worker_No on Jb_Worker(ZGBH);
create index IX_Jb_Worker_Name on Jb_Worker(ZGNAME);
