-- Number codes of the finance windows: single entries of other income and expense
-- (编号) and vouchers of other income and expense (单号). Payment and receipt
-- vouchers draw from IN_BH.
insert into WJ_SYS_BH(BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO) values('QTSZGL_BH','其他费用编号','FY','yyyyMMdd',4,'',0);
insert into WJ_SYS_BH(BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO) values('QTSZ_BH','其他收支单号','QT','yyyyMMdd',4,'',0);
-- The methods that leave a document open: none ('') and the credit methods as the
-- options file ships them ([欠款结算方式] of sys\WjOptions.ini).
insert into tCw_QkPayType(QkPayType) values('');
insert into tCw_QkPayType(QkPayType) values('月结');
insert into tCw_QkPayType(QkPayType) values('赊欠');
insert into tCw_QkPayType(QkPayType) values('欠款');
