-- Demo finance: two account numbers, a cash and a bank account, other income and
-- expense entries, a voucher of other income and expense, a receipt voucher from
-- 顺达 and a payment voucher to 博世. The audited tyre purchase from 朝阳 was bought on
-- credit, so the demo has a payable beside the receivable of the audited sale to
-- 顺达 (月结).
update Yw_InHead set PayType='赊欠' where InHead_ID=1 and PayType='转帐';

insert into tCw_AccNo(AccNo) values('1202020309001234');
insert into tCw_AccNo(AccNo) values('3300161783505678');

insert into tCw_Cwzgl(CwzglId,cName,SrPrice,ZcPrice,TPrice) values(1,'现金账户',12800,4650,8150);
insert into tCw_Cwzgl(CwzglId,cName,SrPrice,ZcPrice,TPrice) values(2,'工商银行基本户',56000,31200,24800);

insert into tCw_QtszGl(QtszGlId,sType,SzBh,PzNo,Szxm,SzJe,SzFs,Jeqx,Kd_Date,Kdr,sState,Remark)
  values(1,1,'FY202601050001','PZ-0105','废旧轮胎回收',320,'现金','现金账户','2026-01-05','张会计',1,'回收站上门收购');
insert into tCw_QtszGl(QtszGlId,sType,SzBh,PzNo,Szxm,SzJe,SzFs,Jeqx,Kd_Date,Kdr,sState,Remark)
  values(2,0,'FY202601060001','PZ-0106','一月份房租',3500,'转帐','工商银行基本户','2026-01-06','张会计',1,'城东路门面');
insert into tCw_QtszGl(QtszGlId,sType,SzBh,PzNo,Szxm,SzJe,SzFs,Jeqx,Kd_Date,Kdr,sState,Remark)
  values(3,0,'FY202601200001','PZ-0120','水电费',486.5,'现金','现金账户','2026-01-20','张会计',1,'');
update WJ_SYS_BH set CURDATE='20260120', CURNO=1 where BHCODE='QTSZGL_BH';

insert into tCw_QtszMst(QtszMstId,SzNo,PzNo,Remark,Kdr,Kd_Date,Shr,Sh_Date)
  values(1,'QT202601310001','PZ-0131','一月份零星收支','系统管理员','2026-01-31','','2026-01-31');
insert into tCw_QtszDlt(QtszDltId,MstId_Dlt,Xh_QtszDlt,DltNo,Remark,sType,Jbr,CwzId_Qtsz,SrJe,ZcJe,FpJe,ZpNo)
  values(1,1,1,'SJ-01','洗车收入','服务收入','李师傅',1,260,0,0,'');
insert into tCw_QtszDlt(QtszDltId,MstId_Dlt,Xh_QtszDlt,DltNo,Remark,sType,Jbr,CwzId_Qtsz,SrJe,ZcJe,FpJe,ZpNo)
  values(2,1,2,'SJ-02','办公用品','办公费用','张会计',1,0,158,158,'');
update WJ_SYS_BH set CURDATE='20260131', CURNO=1 where BHCODE='QTSZ_BH';

insert into tCw_ReceivMst(RecMstId,BillNo,ReBillNo,CCode,AccNo,IAmount,Charger,CheckNo,Remark,Biller,BillDate,Checker,CheckDate)
  values(1,'JH202601250001','PZ-0125','KH0001','1202020309001234',2150,'张会计','','顺达一月份部分货款','系统管理员','2026-01-25','','2026-01-25');
insert into tCw_Receivdlt(RecDltId,RecMstId,ItemIndex,BusinessNo,BusinessDate,RctType,Receiv,ReceivAble,Receivabled,Remark)
  values(1,1,1,'XS202601100001','2026-01-10','销售单',1000,0,0,'先收一千');
insert into tCw_PayMst(PayMstId,BillNo,ReBillNo,SCode,AccNo,IAmount,Charger,CheckNo,Remark,Pay,Biller,BillDate,Checker,CheckDate)
  values(1,'JH202601260001','PZ-0126','GYS0001','1202020309001234',0,'张会计','ZP0012','博世预付款',2000,'系统管理员','2026-01-26','','2026-01-26');
insert into tCw_Paydlt(PayDltId,PayMstId,ItemIndex,BusinessNo,BusinessDate,RctType,PayAble,Payabled,Pay,Remark)
  values(1,1,1,'JH202601120001','2026-01-12','进货单',0,0,2000,'预付');
