-- What the idle-lock parameter counts, and a few common phrases.
update WJ_SYS_PARAM set PNOTE='无操作多少个单位时间后自动挂起（每单位6秒），0 为不自动挂起' where PGROUP='参数设置内容' and PNAME='程序自动挂起时间(分钟)';

insert into WJ_SYS_CYY(CYY_ID,CYYGROUP,CYYTEXT,CYYORDER) values(1,'备注','货到付款',1);
insert into WJ_SYS_CYY(CYY_ID,CYYGROUP,CYYTEXT,CYYORDER) values(2,'备注','月底结清',2);
insert into WJ_SYS_CYY(CYY_ID,CYYGROUP,CYYTEXT,CYYORDER) values(3,'退货原因','质量问题',1);
insert into WJ_SYS_CYY(CYY_ID,CYYGROUP,CYYTEXT,CYYORDER) values(4,'退货原因','型号不符',2);
