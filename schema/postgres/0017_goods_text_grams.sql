-- "包含" on a goods name, number, pinyin code or 规格 (Depart) answers from indexes
-- instead of reading every goods. Every text is read lowered in A-Z only
-- (lower(... collate "C")), as the lists' "like" matches A-Z in either case and
-- nothing else.
--   wj_text_grams(t)  the distinct pieces of one, two and three characters of t;
--   IX_Jb_Goods_Grams_*  one GIN index of those pieces per text: a value of up to three
--                     characters is one piece, and a goods holds the value exactly when
--                     its pieces hold that one; a longer value's goods are among those
--                     holding all its three-character pieces (its "like" then decides);
--   Jb_Goods_TextNum  how many goods hold each piece in each text (Wj_Col 1 GoodsName,
--                     2 GoodsNo, 3 PyNo, 4 Depart): the count of a list searched by a
--                     value of up to three characters, without reading the goods; and
--                     (Wj_Col 0, Wj_Gram '') how many goods there are, a whole list's
--                     count.
--                     Kept by the triggers below whatever writes the goods; a bulk
--                     insert or delete adds its counts once, by statement.
create function wj_text_grams(t text) returns text[] language plpgsql immutable strict parallel safe as $$
declare r text[] := '{}'; l int := length(t); g text; begin
  for n in 1 .. 3 loop for i in 1 .. l - n + 1 loop
    g := substr(t, i, n); if strpos(substr(t, 1, i + n - 2), g) = 0 then r := r || g; end if; end loop; end loop; return r; end $$;

create index IX_Jb_Goods_Grams_Name on Jb_Goods using gin (wj_text_grams(lower((GoodsName) collate "C")));
create index IX_Jb_Goods_Grams_No on Jb_Goods using gin (wj_text_grams(lower((GoodsNo) collate "C")));
create index IX_Jb_Goods_Grams_Py on Jb_Goods using gin (wj_text_grams(lower((PyNo) collate "C")));
create index IX_Jb_Goods_Grams_Depart on Jb_Goods using gin (wj_text_grams(lower((Depart) collate "C")));

create table Jb_Goods_TextNum (Wj_Col smallint not null, Wj_Gram text not null, Wj_Num integer not null, primary key (Wj_Col, Wj_Gram));
insert into Jb_Goods_TextNum(Wj_Col, Wj_Gram, Wj_Num)
select c.Wj_Col, p.Wj_Gram, count(*) from Jb_Goods g
cross join lateral (values (1, g.GoodsName), (2, g.GoodsNo), (3, g.PyNo), (4, g.Depart)) c(Wj_Col, T)
cross join lateral unnest(wj_text_grams(lower((c.T) collate "C"))) p(Wj_Gram)
group by c.Wj_Col, p.Wj_Gram
union all select 0, '', count(*) from Jb_Goods;

-- Inserted or deleted goods, by statement (a bulk write adds its counts once). The
-- counts are written in key order, so writers that meet on a piece wait for each
-- other rather than deadlock.
create function wj_goods_text_num() returns trigger language plpgsql as $$ begin
  insert into Jb_Goods_TextNum(Wj_Col, Wj_Gram, Wj_Num)
  select s.Wj_Col, s.Wj_Gram, case when tg_op = 'INSERT' then s.n else -s.n end from (
    select c.Wj_Col, p.Wj_Gram, count(*) as n
    from wj_rows g cross join lateral (values (1, g.GoodsName), (2, g.GoodsNo), (3, g.PyNo), (4, g.Depart)) c(Wj_Col, T)
    cross join lateral unnest(wj_text_grams(lower((c.T) collate "C"))) p(Wj_Gram)
    group by c.Wj_Col, p.Wj_Gram
    union all select 0, '', count(*) from wj_rows) s
  order by s.Wj_Col, s.Wj_Gram
  on conflict (Wj_Col, Wj_Gram) do update set Wj_Num = Jb_Goods_TextNum.Wj_Num + excluded.Wj_Num; return null; end $$;
create trigger TR_Jb_Goods_TextNum_Ins after insert on Jb_Goods referencing new table as wj_rows
  for each statement execute function wj_goods_text_num();
create trigger TR_Jb_Goods_TextNum_Del after delete on Jb_Goods referencing old table as wj_rows
  for each statement execute function wj_goods_text_num();

-- An edit of a goods' texts moves its counts; other edits (prices, stock dates) cost
-- nothing here.
create function wj_goods_text_num_upd() returns trigger language plpgsql as $$ begin
  insert into Jb_Goods_TextNum(Wj_Col, Wj_Gram, Wj_Num)
  select s.Wj_Col, s.Wj_Gram, sum(s.d) from (
    select c.Wj_Col, p.Wj_Gram, -1 as d from (values (1, old.GoodsName), (2, old.GoodsNo), (3, old.PyNo), (4, old.Depart)) c(Wj_Col, T) cross join lateral unnest(wj_text_grams(lower((c.T) collate "C"))) p(Wj_Gram)
    union all
    select c.Wj_Col, p.Wj_Gram, 1 from (values (1, new.GoodsName), (2, new.GoodsNo), (3, new.PyNo), (4, new.Depart)) c(Wj_Col, T) cross join lateral unnest(wj_text_grams(lower((c.T) collate "C"))) p(Wj_Gram)) s
  group by s.Wj_Col, s.Wj_Gram having sum(s.d) <> 0 order by s.Wj_Col, s.Wj_Gram
  on conflict (Wj_Col, Wj_Gram) do update set Wj_Num = Jb_Goods_TextNum.Wj_Num + excluded.Wj_Num; return null; end $$;
create trigger TR_Jb_Goods_TextNum_Upd after update of GoodsName, GoodsNo, PyNo, Depart on Jb_Goods for each row
  when (old.GoodsName is distinct from new.GoodsName or old.GoodsNo is distinct from new.GoodsNo
        or old.PyNo is distinct from new.PyNo or old.Depart is distinct from new.Depart)
  execute function wj_goods_text_num_upd();

create function wj_goods_text_num_clear() returns trigger language plpgsql as $$ begin
  delete from Jb_Goods_TextNum; return null; end $$;
create trigger TR_Jb_Goods_TextNum_Clear after truncate on Jb_Goods for each statement execute function wj_goods_text_num_clear();
