-- Common phrases ("常用语设置"): short texts offered for remarks and reasons, by group.
create table WJ_SYS_CYY (
  CYY_ID    integer not null primary key,
  CYYGROUP  varchar(30) not null default '',
  CYYTEXT   varchar(200) not null,
  CYYORDER  integer not null default 0
);
create index IX_WJ_SYS_CYY_GROUP on WJ_SYS_CYY(CYYGROUP, CYYORDER);

-- Dates of the documents the data administration deletes and counts by date range
-- (purchases and sales have theirs from step 14), and the expiry dates the reminder
-- data look batches up by.
create index if not exists IX_Yw_ThHead_ThDate on Yw_ThHead(Th_Date);
create index if not exists IX_Yw_ScHead_ScDate on Yw_ScHead(Sc_Date);
create index if not exists IX_Yw_Shgl_ShDate on Yw_Shgl(Sh_Date);
create index if not exists IX_Yw_KcData_YxDate on Yw_KcData(Yx_Date);
