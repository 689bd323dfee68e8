-- Number codes of the return and delivery windows: TH / SH + date + four digits,
-- restarting daily like the purchase and sales numbers.
insert into WJ_SYS_BH(BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO) values('TH_BH','退货单号','TH','yyyyMMdd',4,'',0);
insert into WJ_SYS_BH(BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO) values('SH_BH','送货编号','SH','yyyyMMdd',4,'',0);
