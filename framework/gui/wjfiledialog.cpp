/*
 * Wraps the file dialogs so that each purpose starts in the folder it used last. LastFolder reads
 * that folder from the options file and falls back to Documents, or to home. RememberFolder writes
 * the chosen file's folder back. GetSaveFileName and GetOpenFileName call an installed chooser
 * when one is set, and the Qt dialog otherwise. A saved path also gets the chosen filter's suffix
 * when its name carries none of the filters' suffixes. The save and open choosers live in two
 * separate function-local statics, which SetSaveChooser and SetOpenChooser swap.
 */
#include "wjfiledialog.h"
#include "wjinifile.h"
#include "wjpath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace WjFileDialog {

namespace {
const QString Section = QStringLiteral("最近文件夹");

// Function-local static, created on first use; while it holds an empty function, the Qt dialog is
// used.
TSaveChooser &chooser()
{
    static TSaveChooser c;
    return c;
}

TSaveChooser &openChooser()
{
    static TSaveChooser c;
    return c;
}

QString optionsFile() { return WjPath::Prog(QStringLiteral(".\\sys\\WjOptions.ini")); }

// "*.xlsx" and "*.csv" of "Excel 工作簿 (*.xlsx)".
QStringList suffixesOf(const QString &filter)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("\\*\\.(\\w+)"));
    // Each "*.ext" pattern gives ".ext" in order, so "(*.xls *.xlsx)" yields ".xls" and ".xlsx",
    // and "(*)" yields nothing.
    for (auto it = re.globalMatch(filter); it.hasNext();)
        out << QLatin1Char('.') + it.next().captured(1);
    return out;
}
} // namespace

TSaveChooser SetSaveChooser(TSaveChooser c)
{
    // The current chooser is moved out first and handed back, so a test can restore it afterwards.
    TSaveChooser old = std::move(chooser());
    chooser() = std::move(c);
    return old;
}

QString LastFolder(const QString &purpose)
{
    const QString dir = TIniFile(optionsFile()).ReadString(Section, purpose);
    // A remembered folder that has since disappeared falls back to Documents, or to home when
    // Documents is missing too.
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

void RememberFolder(const QString &purpose, const QString &folder)
{
    try {
        TIniFile(optionsFile()).WriteString(Section, purpose, QDir::cleanPath(folder));
    } catch (const std::exception &) {
        // A read-only program folder only costs the remembered folder.
    }
}

QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &purpose, const QString &fileName,
                        const QString &filters)
{
    const QString suggested = QDir(LastFolder(purpose)).filePath(fileName);
    // The first filter is preselected; the dialog reports the filter the user ends with through
    // the pointer.
    QString filter = filters.section(QStringLiteral(";;"), 0, 0);
    QString path;
    if (chooser())
        path = chooser()(parent, caption, suggested, filters, &filter);
    else
        path = QFileDialog::getSaveFileName(parent, caption, suggested, filters, &filter);
    if (path.isEmpty())
        return {};
    QStringList known;
    for (const QString &f : filters.split(QStringLiteral(";;")))
        known << suffixesOf(f);
    // The check covers every filter, not only the chosen one: "report.csv" saved with the xlsx
    // filter chosen stays "report.csv", while "report" becomes "report.xlsx".
    bool hasSuffix = false;
    for (const QString &s : std::as_const(known))
        hasSuffix = hasSuffix || path.endsWith(s, Qt::CaseInsensitive);
    if (!hasSuffix && !suffixesOf(filter).isEmpty())
        path += suffixesOf(filter).first();
    // The folder is remembered only after a path was chosen, so cancelling leaves the stored
    // folder untouched.
    RememberFolder(purpose, QFileInfo(path).absolutePath());
    return path;
}

TSaveChooser SetOpenChooser(TSaveChooser c)
{
    TSaveChooser old = std::move(openChooser());
    openChooser() = std::move(c);
    return old;
}

QString GetOpenFileName(QWidget *parent, const QString &caption, const QString &purpose, const QString &filters)
{
    const QString folder = LastFolder(purpose);
    QString filter = filters.section(QStringLiteral(";;"), 0, 0);
    const QString path = openChooser() ? openChooser()(parent, caption, folder, filters, &filter)
                                       : QFileDialog::getOpenFileName(parent, caption, folder, filters, &filter);
    if (!path.isEmpty())
        RememberFolder(purpose, QFileInfo(path).absolutePath());
    return path;
}

} // namespace WjFileDialog
