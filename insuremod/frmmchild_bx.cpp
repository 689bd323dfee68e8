/*
 * A module window for insurance policies. It has one list item, "保险单管理", keyed by BxMain_Id, and
 * buttons that add, edit, delete or print the current policy or open the item setup and vehicle
 * windows. Below the list, the current policy's tBxMain_Detail lines sit in a splitter beside a
 * read-only remark box. The list's AfterScroll and AfterOpen signals refresh that box from the
 * current row's Fjsm column. The list's column layout is saved on each mouse release over its
 * cells or its header.
 */
#include "frmmchild_bx.h"
#include "bxlogic.h"
#include "frmbx_main.h"
#include "frmbxxm_setup.h"
#include "frmcardata.h"
#include "wjczy.h"
#include "wjdataentity.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjprompter.h"
#include "wjsearchbar.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>

namespace {
const QString kItem = QStringLiteral("保险单管理");
}

TfrmMChild_Bx::TfrmMChild_Bx(QWidget *parent) : TWjModuleWindow(parent)
{
    setObjectName(QStringLiteral("frmMChild_Bx"));
    AddItem({kItem, QString(), kItem, QString(), QStringLiteral("BxMain_Id"), QStringLiteral("修改保险单")});
    AddPage(kItem, {
                       {QStringLiteral("添加新保险单"), QString(), [this] { RunPolicy(0); }},
                       {QStringLiteral("修改保险单"), QString(), [this] { RunPolicy(1); }},
                       {QStringLiteral("删除保险单"), QString(), [this] { DeletePolicy(); }},
                       PrintButton(QStringLiteral(" 打印 ")),
                       {QStringLiteral("打印保险单"), QString(), [this] { PrintPolicy(); }, true, {}, false},
                       {QStringLiteral("保险项目设置"), QString(), [] { RunBxxm_Setup(); }, true, {}, false},
                       {QStringLiteral("车辆档案"), QString(), [] { RunCarData(); }, true, {}, false},
                   });
    Bar()->SearchOnType = true;
    Bar()->SetMoreVisible(false);
    CaptionFollowsSearch = true;
    ViewItemMenuText = QStringLiteral("显示选项设置");

    // The remarks of the current policy, right of its lines behind a splitter.
    m_remark = new QPlainTextEdit(DetailPane());
    m_remark->setObjectName(QStringLiteral("mmFjsm"));
    m_remark->setReadOnly(true);
    m_remark->setPlaceholderText(QStringLiteral("附加说明"));
    auto *split = new QSplitter(Qt::Horizontal, DetailPane());
    split->setObjectName(QStringLiteral("splRemark"));
    // The splitter takes the grid's place in the layout before the grid moves into the splitter.
    // replaceWidget needs the grid still in the layout to find its slot.
    DetailPane()->layout()->replaceWidget(DetailGrid(), split);
    split->addWidget(DetailGrid());
    split->addWidget(m_remark);
    // Stretch 3:1 means spare width goes three quarters to the lines and one quarter to the
    // remarks. For example, 400 extra pixels become 300 and 100.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    DetailGrid()->View()->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(List(), &TWjQuery::AfterScroll, this, &TfrmMChild_Bx::showRemark);
    connect(List(), &TWjQuery::AfterOpen, this, &TfrmMChild_Bx::showRemark);

    // The list's columns are kept whenever a mouse button is released over it.
    Grid()->View()->viewport()->installEventFilter(this);
    Grid()->View()->horizontalHeader()->viewport()->installEventFilter(this);
}

TWjModuleWindow::Detail TfrmMChild_Bx::DetailFor(const QString &) const
{
    // The same detail query serves any item name, with the lines ordered by their sequence number
    // Xh_BxDetail.
    return {QStringLiteral("select * from tBxMain_Detail where BxMain_Id=& order by Xh_BxDetail"), QStringLiteral("BxMain_Id")};
}

void TfrmMChild_Bx::ListOpened()
{
    // Without a layout of its own the lower list shows the covered risks' columns.
    if (!QFile::exists(TWjDBGrid::FmtPath(Caption() + QStringLiteral("_提示板"))))
        DetailGrid()->SetColumns({{QStringLiteral("Xh_BxDetail"), QStringLiteral("序"), 40},
                                  {QStringLiteral("BxType"), QStringLiteral("承保险别"), 200},
                                  {QStringLiteral("BxJe"), QStringLiteral("保险金额(元)"), 110},
                                  {QStringLiteral("Bxf"), QStringLiteral("保险费(元)"), 100}});
    // The remark is refreshed after each open, because the list may now be on another row or
    // empty.
    showRemark();
}

void TfrmMChild_Bx::showRemark()
{
    TWjQuery *l = List();
    // RecNo() > 0 rules out an empty list, and the FieldIndex test avoids reading a column the
    // list query does not select. In either case the box is cleared.
    const bool row = l->Active() && l->RecNo() > 0 && l->FieldIndex(QStringLiteral("Fjsm")) >= 0;
    m_remark->setPlainText(row ? l->FieldByName(QStringLiteral("Fjsm")).AsString() : QString());
}

bool TfrmMChild_Bx::eventFilter(QObject *o, QEvent *e)
{
    // Both viewports are checked, because column widths are dragged on the header while the cells
    // are a separate viewport.
    if (e->type() == QEvent::MouseButtonRelease
        && (o == Grid()->View()->viewport() || o == Grid()->View()->horizontalHeader()->viewport())) {
        try {
            // SaveFmt stores the layout under the list's caption, the same name ListOpened's check
            // builds on for the lower list.
            Grid()->SaveFmt(Caption());
        } catch (...) {
            // The layout is not kept this time; the list goes on working.
        }
    }
    // The event is always passed on, so the grid keeps its own mouse handling.
    return TWjModuleWindow::eventFilter(o, e);
}

void TfrmMChild_Bx::RunPolicy(int action)
{
    // Anything but an add needs an open, non-empty list, since edit acts on the current row.
    if (action != TWj_DataEntity_Jb::faAdd && (!List()->Active() || List()->IsEmpty()))
        return;
    TWj_DataEntity_Jb::CreateYWDataEntity(List(), [] { return new TfrmBx_Main; }, action, QStringLiteral("保险单"), List(),
                                          QStringLiteral("0"));
}

void TfrmMChild_Bx::DeletePolicy()
{
    if (!List()->Active() || List()->IsEmpty())
        return;
    // The key is read before the confirmation prompt.
    const QString id = List()->FieldByName(QStringLiteral("BxMain_Id")).AsString();
    if (!Prompter().Question(QStringLiteral("您确定要删除当前记录吗？")))
        return;
    // A false result from BxLogic::DeletePolicy is reported as the policy already being gone.
    if (!BxLogic::DeletePolicy(*CurDBAction, id))
        Prompter().Warning(QStringLiteral("该保险单已被删除！"));
}

void TfrmMChild_Bx::PrintPolicy()
{
    // Printing also needs a current operator, CurCzy, whose RunPrnDll prints the current list row.
    if (!List()->Active() || List()->IsEmpty() || !CurCzy)
        return;
    CurCzy->RunPrnDll(pnMain, List(), QStringLiteral("保险单"));
}
