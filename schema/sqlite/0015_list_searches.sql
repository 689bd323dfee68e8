-- Searches of the document lists by partner name ("包含" on ClientName) count their
-- matches over these indexes alone instead of over every column of every head.
create index IX_Yw_SaHead_ClientName on Yw_SaHead(ClientName);
create index IX_Yw_InHead_ClientName on Yw_InHead(ClientName);

-- The goods view reads the type name per row it returns: a count or a sum of a goods
-- list then reads the goods table alone (SQLite keeps an outer join whose columns are
-- not used). Same rows and columns as before: the type key is the type table's key.
drop view if exists V_Jb_Goods;
create view V_Jb_Goods as
select g.*,
       coalesce(g.GoodsName, '') || case when coalesce(g.GoodsNo, '') <> '' then '(' || g.GoodsNo || ')' else '' end as Name_No,
       (select t.TypeName from Jb_GoodsType t where t.MeId = g.TypeId_Goods) as TypeName
from Jb_Goods g;
