-- The goods list of the basic-data module (商品档案): add, edit, delete and consolidate goods.
insert into WJ_SYS_QX(QXCODE,QXNAME,QXGROUP,QXORDER) values('JB_SPDA','商品档案','基础资料',83);
