// Reading a table the user brings: the first worksheet of an Excel workbook (.xlsx)
// or a CSV file, as rows of text cells. The import of goods and partners reads its
// files here.
//
// CSV: UTF-8 (with or without BOM) or GB18030 (what Excel saves on a Chinese
// Windows), separated by commas, semicolons or tabs (the one the first line uses),
// with double quotes around cells that hold separators, quotes or line breaks.
// XLSX: shared and inline strings, numbers as the shortest decimal text (a barcode
// stored as a number keeps all of its digits), booleans as 1/0; formulas give their
// stored result. Trailing empty cells and empty rows at the end are dropped.
#pragma once
#include "wjglobal.h"
#include <QList>
#include <QStringList>

namespace WjSheet {
// Raises EWjError with a sentence naming the file when it cannot be read.
WJCORE_EXPORT QList<QStringList> ReadFile(const QString &file);
WJCORE_EXPORT QList<QStringList> ReadXlsx(const QString &file);
WJCORE_EXPORT QList<QStringList> ReadCsvText(const QString &text);
} // namespace WjSheet
