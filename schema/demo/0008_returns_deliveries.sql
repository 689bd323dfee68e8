-- Demo documents of the return, production and delivery windows, none of them audited
-- or confirmed yet, so the demo stock is as step 6 left it: two faulty oil filters of
-- batch L2401 going back to 博世, a production of antifreeze waiting for its quality
-- check, and the delivery of the audited tyre sale to 顺达出租.
insert into Yw_ThHead(ThHead_ID,Th_AutoNum,Th_Date,Operation,ThType,KhId,ClientName,ThYy,UpdateKc_Flag,ThFlag,Bz_ThHead)
  values(1,'TH202601180001','2026-01-18','系统管理员',0,1,'博世汽车配件杭州经销部','质量问题',0,1,'密封圈破损');
insert into Yw_ThDetail(ThDetail_Id,ThMain_Id,Xh_Thdetail,GoodsId_Th,Pc,ThNum1,ThNum2,ThNum3,ReMark)
  values(1,1,1,1,'L2401',2,0,0,'');

insert into Yw_ScHead(ScHead_ID,Sc_AutoNum,Sc_Date,ScFzr,Scry,QcJbr,RkPosi,Lsx,ScFlag,Bz_InHead)
  values(1,'SC-2026-001','2026-01-19','张师傅','李强','王敏','B-02','一号线',0,'冬季防冻液分装');
insert into Yw_ScDetail(ScDetail_Id,ScMain_Id,Xh_Scdetail,GoodsId_Sc,ScNum1,ScNum2,ScNum3,Sc_Price1,Sc_Price2,Sc_Price3,T_Price,Posi,ReMark)
  values(1,1,1,4,10,0,0,200,0,0,2000,'B-02','');

insert into Yw_Shgl(Shgl_ID,Sh_AutoNum,SaMainId_Shgl,SaAutoNum_Shgl,Sh_Date,Operation,Sh_Jbr,ClientName,Lxdz,Lxdh,ReMark,ShFlag)
  values(1,'SH202601110001',1,'XS202601100001','2026-01-11','系统管理员','刘师傅','顺达出租汽车公司','城东路18号车队','0571-86001234','上午送达',1);
