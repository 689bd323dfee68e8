/*
 * Reads a table the user supplies into rows of text cells. ReadFile looks at the first bytes: an
 * archive goes to ReadXlsx, and anything else is decoded as text for ReadCsvText. ReadXlsx opens
 * the archive through Zip, finds the first worksheet through workbook.xml and its relationships,
 * loads the shared strings, then walks the sheet XML and puts each cell at its column. Both
 * readers finish with trimRows, and every failure raises EWjError with a sentence naming the file
 * in native separators.
 */
#include "wjsheetreader.h"
#include "wjerror.h"
#include "wjinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <unzip.h>

namespace {
QString native(const QString &f) { return QDir::toNativeSeparators(f); }

// A trailing cell that holds only whitespace counts as empty, so ["a"," ",""] becomes ["a"]. Blank
// cells inside a row stay, which keeps the columns aligned. Empty rows between data rows also
// stay; only the run of empty rows at the end is removed.
void trimRows(QList<QStringList> &rows)
{
    for (QStringList &r : rows)
        while (!r.isEmpty() && r.last().trimmed().isEmpty())
            r.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
}

// One member of the zip archive; empty with `found` false when it is missing.
class Zip
{
public:
    // The archive is opened here and closed by the destructor. Callers must check ok() before
    // calling read, because read uses the handle without testing it.
    explicit Zip(const QString &file) : m_file(file)
    {
        m_zip = unzOpen64(QFile::encodeName(file).constData());
    }
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    bool ok() const { return m_zip != nullptr; }
    // A missing member returns empty with found false, but a member that exists and cannot be read
    // throws. This lets callers treat an optional part differently from a damaged file.
    QByteArray read(const QString &name, bool *found)
    {
        *found = false;
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)  // 2: any case
            return {};
        unz_file_info64 info;
        // The 1 GiB cap also limits the reserve below, so a header that claims a huge size cannot
        // force a huge allocation.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > (quint64(1) << 30))
            throw EWjError(QStringLiteral("文件“%1”已损坏或过大，无法读取。").arg(native(m_file)));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw EWjError(QStringLiteral("文件“%1”已损坏，无法读取。").arg(native(m_file)));
        QByteArray out;
        out.reserve(qsizetype(info.uncompressed_size));
        char buf[65536];
        int n;
        // n keeps the last result of the read: 0 means the end was reached and a negative value
        // means an error. The error is checked after the loop, once the member has been closed.
        while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0)
            out.append(buf, n);
        const int closed = unzCloseCurrentFile(m_zip);  // UNZ_CRCERROR for a damaged member
        if (n < 0 || closed != UNZ_OK)
            throw EWjError(QStringLiteral("文件“%1”已损坏，无法读取。").arg(native(m_file)));
        *found = true;
        return out;
    }

private:
    QString m_file;
    unzFile m_zip = nullptr;
};

// "B12" -> 1 (zero-based column).
int columnOf(QStringView ref)
{
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            col = col * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            col = col * 26 + (c.unicode() - 'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters ? col - 1 : -1;
}

// Excel writes numbers as the shortest text that reads back; "1E+16" and the like are
// written out in full.
QString numberText(const QString &v)
{
    if (!v.contains(QLatin1Char('E')) && !v.contains(QLatin1Char('e')))
        return v;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v;
    QString s = QString::number(d, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// The r:id of the first <sheet> in workbook.xml is looked up among the workbook relationships. A
// Target that starts with "/" is taken from the archive root without the slash; any other Target
// is relative to xl/. If the id or the relationships part is missing, the usual sheet1 path is
// returned. A missing workbook.xml means the file is not a workbook.
QString firstSheetPath(Zip &zip, const QString &file)
{
    bool found = false;
    const QByteArray wb = zip.read(QStringLiteral("xl/workbook.xml"), &found);
    if (!found)
        throw EWjError(QStringLiteral("文件“%1”不是 Excel 工作簿（.xlsx）。").arg(native(file)));
    QString rid;
    QXmlStreamReader x(wb);
    // The loop stops at the first sheet that gives an r:id, so later sheets are never read.
    while (!x.atEnd() && rid.isEmpty()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : x.attributes())
                if (a.name() == QLatin1String("id") && a.prefix() == QLatin1String("r"))
                    rid = a.value().toString();
    }
    const QByteArray rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), &found);
    if (!rid.isEmpty() && found) {
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")
                && r.attributes().value(QLatin1String("Id")) == rid) {
                QString target = r.attributes().value(QLatin1String("Target")).toString();
                if (target.startsWith(QLatin1Char('/')))
                    return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Cells of type "s" refer to entries by position, so each <si> adds exactly one entry, even an
// empty one, to keep the indexes aligned. The <t> runs of rich text are joined together. If the
// part is missing the list is empty, and every "s" cell then reads as empty.
QStringList sharedStrings(Zip &zip)
{
    bool found = false;
    const QByteArray data = zip.read(QStringLiteral("xl/sharedStrings.xml"), &found);
    QStringList out;
    if (!found)
        return out;
    QXmlStreamReader x(data);
    QString cur;
    bool inSi = false;
    // phonetic is the nesting depth of <rPh>, so <t> elements inside a pronunciation hint are
    // skipped.
    int phonetic = 0;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (x.name() == QLatin1String("rPh")) {
                ++phonetic;  // pronunciation hints are not part of the text
            } else if (x.name() == QLatin1String("t") && inSi && !phonetic) {
                cur += x.readElementText();
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (x.name() == QLatin1String("si")) {
                out << cur;
                inSi = false;
            } else if (x.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    return out;
}
} // namespace

namespace WjSheet {

QList<QStringList> ReadXlsx(const QString &file)
{
    Zip zip(file);
    if (!zip.ok())
        throw EWjError(QStringLiteral("文件“%1”不是 Excel 工作簿（.xlsx），或已损坏。").arg(native(file)));
    const QString sheetPath = firstSheetPath(zip, file);
    const QStringList strings = sharedStrings(zip);
    bool found = false;
    const QByteArray sheet = zip.read(sheetPath, &found);
    if (!found)
        throw EWjError(QStringLiteral("文件“%1”中没有工作表。").arg(native(file)));
    QList<QStringList> rows;
    QXmlStreamReader x(sheet);
    QStringList row;
    int rowNo = -1;
    int nextCol = 0;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            // The r attribute is 1-based. A row without a readable r follows the previous row, and
            // the first such row becomes row 0.
            rowNo = ok ? r - 1 : rowNo + 1;
            // These caps bound the padding loops below, so a huge row or column number cannot grow
            // the lists without limit.
            if (rowNo > 1048576)
                throw EWjError(QStringLiteral("文件“%1”的行号无效。").arg(native(file)));
            // Missing rows are filled with empty lists so that the index into rows equals the
            // sheet row minus one. For example, row r="5" after r="2" adds rows 3 and 4 as empty
            // lists.
            while (rows.size() < rowNo)
                rows << QStringList();
            row.clear();
            nextCol = 0;
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("row")) {
            rows << row;
        } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
            const QString type = x.attributes().value(QLatin1String("t")).toString();
            // A cell with no usable reference goes in the column after the previous cell of the
            // same row.
            int col = columnOf(x.attributes().value(QLatin1String("r")));
            if (col < 0)
                col = nextCol;
            if (col > 16384)
                throw EWjError(QStringLiteral("文件“%1”的列号无效。").arg(native(file)));
            QString value;
            // Read the cell's children up to its end.
            while (!x.atEnd()) {
                const auto ct = x.readNext();
                if (ct == QXmlStreamReader::EndElement && x.name() == QLatin1String("c"))
                    break;
                if (ct != QXmlStreamReader::StartElement)
                    continue;
                if (x.name() == QLatin1String("v")) {
                    value = x.readElementText();
                } else if (x.name() == QLatin1String("t")) {  // inline string
                    value += x.readElementText();
                }
            }
            // For "s" the value is an index into strings; a non-number or an out-of-range index
            // gives an empty cell. For "b" anything other than "1" becomes "0". Untyped and "n"
            // cells go through numberText. Any other type keeps its text as read.
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.toInt(&ok);
                value = ok && i >= 0 && i < strings.size() ? strings.at(i) : QString();
            } else if (type == QLatin1String("b")) {
                value = value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                value = numberText(value);
            }
            // The row is padded with empty cells up to col. The value is then appended, or it
            // overwrites an earlier cell that had the same column.
            while (row.size() < col)
                row << QString();
            if (row.size() == col)
                row << value;
            else
                row[col] = value;
            nextCol = col + 1;
        }
    }
    if (x.hasError())
        throw EWjError(QStringLiteral("文件“%1”的工作表已损坏：%2").arg(native(file), x.errorString()));
    trimRows(rows);
    return rows;
}

// The separator is chosen by counts made outside quotes on the first line. Tab wins when it beats
// commas and at least ties semicolons. Semicolon wins only when it beats commas. For example,
// "a;b,c" counts one of each and keeps the comma.
QList<QStringList> ReadCsvText(const QString &text)
{
    // The separator the first line uses (outside quotes).
    QChar sep = QLatin1Char(',');
    {
        int comma = 0, semi = 0, tab = 0;
        bool quoted = false;
        for (const QChar c : text) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
                break;
            else if (!quoted && c == QLatin1Char(','))
                ++comma;
            else if (!quoted && c == QLatin1Char(';'))
                ++semi;
            else if (!quoted && c == QLatin1Char('\t'))
                ++tab;
        }
        if (tab > comma && tab >= semi)
            sep = QLatin1Char('\t');
        else if (semi > comma)
            sep = QLatin1Char(';');
    }
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // any tells whether the current line has content. Text that ends in a line break therefore
    // adds no extra empty row, while a last line without a break is still kept.
    bool any = false;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote gives one literal quote and a single quote closes
                // the cell. Line breaks and separators inside the quotes stay part of the cell.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only at the start of the cell; elsewhere it is kept as an
        // ordinary character. Text after a closing quote is appended to the same cell.
        if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            any = true;
        } else if (c == sep) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line break, and a lone CR or a lone LF also ends the row.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    trimRows(rows);
    return rows;
}

// peek leaves the bytes unread. The file is closed before ReadXlsx because the archive is reopened
// by path.
QList<QStringList> ReadFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EWjError(QStringLiteral("无法打开文件“%1”：%2").arg(native(file), f.errorString()));
    const QByteArray head = f.peek(4);
    if (head.startsWith("PK\x03\x04")) {
        f.close();
        return ReadXlsx(file);
    }
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        throw EWjError(QStringLiteral("文件“%1”是旧版 Excel 格式（.xls），请在 Excel 中另存为 .xlsx 或 CSV 后再导入。").arg(native(file)));
    if (f.size() > (qint64(1) << 30))
        throw EWjError(QStringLiteral("文件“%1”过大，无法导入。").arg(native(file)));
    const QByteArray bytes = f.readAll();
    // A NUL byte marks the content as binary rather than CSV text, so it is rejected before
    // decoding.
    if (bytes.contains('\0'))
        throw EWjError(QStringLiteral("文件“%1”不是文本格式的 CSV 文件。").arg(native(file)));
    return ReadCsvText(TIniFile::Decode(bytes));
}

} // namespace WjSheet
