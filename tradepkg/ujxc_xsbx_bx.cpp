/*
 * Shows one sale's lines with their sale and invoice amounts and lets the operator raise the
 * invoice prices. RunJxcXsdBx puts the sale's key in the global XsdIdTmp before FormShow, and
 * FormShow, ApplyRise and Print all read the key from there, so it must be set first. 确定 runs
 * ApplyRise, which writes the new prices through WjJxcRule::RaiseInvoicePrices and reloads the
 * lines on success. 打印 loads the sale's head into the shared server query, prints it and closes
 * the dialog.
 */
#include "ujxc_xsbx_bx.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjinputs.h"
#include "wjjxcrule_bx.h"
#include "wjprompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

QString XsdIdTmp;

TfrmJxcXsBx_Bx::TfrmJxcXsBx_Bx(QWidget *parent) : QDialog(parent), m_lines(new TWjQuery(this))
{
    setObjectName(QStringLiteral("frmJxcXsBx_Bx"));
    setWindowTitle(QStringLiteral("报销"));
    m_grid = new TWjDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgLines"));
    m_grid->SetDataSet(m_lines);
    // With sorting off, the lines stay in the order FormShow reads them.
    m_grid->SetSortable(false);
    m_grid->SetColumns({{QStringLiteral("GoodsName"), QStringLiteral("名称"), 170},
                        {QStringLiteral("GoodsNo"), QStringLiteral("编号"), 110},
                        {QStringLiteral("SaNum"), QStringLiteral("数量"), 90},
                        {QStringLiteral("T_Price"), QStringLiteral("销售金额"), 100},
                        {QStringLiteral("T_Price_Kd"), QStringLiteral("开单金额"), 100}});
    m_grid->SetFooter(QStringLiteral("GoodsName"), TWjDBGrid::FooterText, QStringLiteral("合计"));
    m_grid->SetFooter(QStringLiteral("T_Price"), TWjDBGrid::FooterSum);
    m_grid->SetFooter(QStringLiteral("T_Price_Kd"), TWjDBGrid::FooterSum);

    // Whole points; below -100 a price would turn negative.
    m_rise = new QSpinBox(this);
    m_rise->setObjectName(QStringLiteral("seRise"));
    m_rise->setRange(WjJxcRule::LowestRise, 100000);
    m_rise->setValue(0);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("增大："), this));
    bar->addWidget(m_rise);
    bar->addWidget(new QLabel(QStringLiteral("点"), this));
    bar->addStretch();
    QList<QPushButton *> made;
    QHBoxLayout *buttons = AddButtonRow(this, {{QStringLiteral("确定"), QStringLiteral("btnOk")},
                                               {QStringLiteral("打印[&P]"), QStringLiteral("btnPrint")},
                                               {QStringLiteral("退出[&C]"), QStringLiteral("btnExit")}}, &made);
    m_ok = made[0];
    m_print = made[1];
    m_exit = made[2];
    bar->addLayout(buttons);
    // The lambda drops ApplyRise's result: a failure has already been reported, and the dialog
    // stays open either way.
    connect(m_ok, &QPushButton::clicked, this, [this] { ApplyRise(); });
    connect(m_print, &QPushButton::clicked, this, &TfrmJxcXsBx_Bx::Print);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bar);
    new TDosMove(this);
    resize(640, 400);
}

void TfrmJxcXsBx_Bx::FormShow()
{
    if (CurCzy)
        CurCzy->SetMyIme(this);
    SetComboboxItems(this);
    // The lines are ordered by line number, and by key where line numbers tie. The key passes
    // CheckInteger before it enters the SQL text.
    CurDBAction->SelectTable(QStringLiteral("select * from V_Yw_SaDetail where SaMain_Id=%1 order by Xh_SaDetail,SaDetail_Id")
                                 .arg(WjSql::CheckInteger(XsdIdTmp, QStringLiteral("销售单"))),
                             *m_lines);
    // Rebinding and refreshing the footer make the 合计 sums follow the lines just read.
    m_grid->SetDataSet(m_lines);
    m_grid->RefreshFooter();
}

bool TfrmJxcXsBx_Bx::ApplyRise()
{
    try {
        // A rise below LowestRise or a price beyond the money range makes RaisedPrice throw, which
        // ends here.
        WjJxcRule::RaiseInvoicePrices(*CurDBAction, XsdIdTmp, m_rise->value(), CurCzy);
    } catch (const std::exception &e) {
        // Rolled back: every line keeps its invoice prices.
        ReportError(e);
        return false;
    }
    // The reload shows the new 开单金额. After a failure the old lines stay on screen.
    FormShow();
    return true;
}

void TfrmJxcXsBx_Bx::Print()
{
    TDBAction &db = *CurDBAction;
    db.GetSerData(QStringLiteral("select * from V_Yw_SaHead where SaHead_Id=") + WjSql::CheckInteger(XsdIdTmp, QStringLiteral("销售单")));
    if (CurCzy)
        CurCzy->RunPrnDll(this, db.SerQuery(), QStringLiteral("销售管理"));
    // accept ends the modal loop, so printing also closes the window.
    accept();
}

void RunJxcXsdBx(const QString &saleKey)
{
    TfrmJxcXsBx_Bx w;
    // The key must be stored before FormShow, which reads the lines with it.
    XsdIdTmp = saleKey;
    w.FormShow();
    w.exec();
}
