// The floor of the stock audit benchmark: the audit's reads and writes done by a plain
// program straight on the database's own client library (SQLite's C interface, libpq),
// with nothing in between.
//
// Each operation is one transaction: it reads the head's flag (locked on the server),
// the lines with their goods' unit factors and the stock rows they touch, works out the
// three-unit results in plain arrays, and writes the changed stock rows, the allocation
// rows (keys drawn in one block from the key table), the goods' dates and the head's
// flag. Statements are prepared once per connection and reused. On SQLite one prepared
// statement runs per row; on PostgreSQL the rows of one kind travel in one statement as
// binary arrays, one round trip instead of one per row. The connection has the engine's
// settings: the same file in WAL mode with synchronous=NORMAL, or the same server.
//
// It knows only what the benchmark's documents need (batches with expiry dates, no
// shortage, no missing purchase batch) and fails the benchmark on anything else.
#pragma once
#include <memory>
#include <string>

class StockFloor
{
public:
    virtual ~StockFloor() = default;
    virtual void SaleAudit(long long head) = 0;
    virtual void SaleUnaudit(long long head) = 0;
    virtual void Purchase(long long head, bool audit) = 0;

    static std::unique_ptr<StockFloor> Sqlite(const std::string &file);
    // `conninfo` in libpq's form; `schema` becomes the search path.
    static std::unique_ptr<StockFloor> Postgres(const std::string &conninfo, const std::string &schema);
};
