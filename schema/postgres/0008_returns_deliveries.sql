-- Returns, production and deliveries are listed and found by their numbers.
create index IX_Yw_ThHead_No on Yw_ThHead(Th_AutoNum);
create index IX_Yw_ScHead_No on Yw_ScHead(Sc_AutoNum);
create index IX_Yw_Shgl_No on Yw_Shgl(Sh_AutoNum);
