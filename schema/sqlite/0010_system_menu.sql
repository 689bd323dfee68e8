-- Common phrases ("常用语设置"): short texts offered for remarks and reasons, by group.
create table WJ_SYS_CYY (
  CYY_ID    integer not null primary key,
  CYYGROUP  varchar(30) not null default '',
  CYYTEXT   varchar(200) not null,
  CYYORDER  integer not null default 0
);
create index IX_WJ_SYS_CYY_GROUP on WJ_SYS_CYY(CYYGROUP, CYYORDER);
