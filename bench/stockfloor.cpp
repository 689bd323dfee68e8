/*
 * Carries out the stock audit operations (sale audit, sale unaudit, and purchase audit or unaudit)
 * directly against SQLite or PostgreSQL, behind the StockFloor interface and its two factory
 * functions. Both backends follow the same order inside one transaction: confirm the head row
 * exists, load the lines and their stock rows into plain vectors, compute the new three-unit
 * quantities with dec, add and allocate, then write the changed stock rows, the allocation rows,
 * the goods' dates and the head's flag. Each class caches its prepared statements by the address
 * of the SQL literal, so each statement text is prepared once per connection. Any database error
 * or uncovered case prints a message and exits the process through fail, so nothing after that
 * point is committed.
 */
#include "stockfloor.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <vector>

namespace {

// Reports to stderr and ends the process with status 1. Callers rely on it never returning, so
// code after a failed check runs only when the check passed.
[[noreturn]] void fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "floor: %s: %s\n", what, detail);
    std::exit(1);
}

// Three-unit arithmetic as the audit needs it: borrow only as far as a deficit needs,
// carry positive sums upward.
struct T3
{
    // a is the largest unit and c the smallest. f12 turns one a into b units, and f23 turns one b
    // into c units. The parts are not kept normalized and can go negative after dec.
    long long a = 0, b = 0, c = 0;
};

// Ceiling of d/u, called only with d > 0 and u > 0: ceilDiv(13, 12) is 1 + 1 = 2, and ceilDiv(24,
// 12) is 2 + 0 = 2.
long long ceilDiv(long long d, long long u) { return d / u + (d % u != 0 ? 1 : 0); }

// Total in the smallest unit, with a zero or negative factor counted as 1 so the sum stays
// defined. With f12 = 10, f23 = 12 and {1, 2, 3}: 1*10*12 + 2*12 + 3 = 147.
long long smallest(long long f12, long long f23, const T3 &t)
{
    const long long u23 = f23 > 0 ? f23 : 1, u12 = f12 > 0 ? f12 : 1;
    return t.a * u12 * u23 + t.b * u23 + t.c;
}

// Computes x minus y per unit, borrowing from the next larger unit only as many whole units as the
// shortfall needs. With f12 = 10, f23 = 12, x = {2, 0, 5} and y = {0, 3, 8}: c is short, so k =
// ceil(3/12) = 1 and c = 5 + 12 - 8 = 9. Since b has 0 < 1, one a is broken: b = 0 + 10 - 1 = 9
// and a = 1. Then b = 9 - 3 = 6, giving {1, 6, 9}, which is 201 smallest units, as 245 - 44.
T3 dec(long long f12, long long f23, const T3 &x, const T3 &y)
{
    long long n1 = x.a, n2 = x.b, n3;
    // Borrows into c only when there is a factor; otherwise c is subtracted as is and may go
    // negative.
    if (f23 > 0 && x.c < y.c) {
        const long long k = ceilDiv(y.c - x.c, f23);
        n3 = x.c + k * f23 - y.c;
        if (n2 >= k) {
            n2 -= k;
        } else if (f12 > 0) {
            const long long m = ceilDiv(k - n2, f12);
            n2 = n2 + m * f12 - k;
            n1 -= m;
        } else {
            // Without a unit-1-to-2 factor nothing can be broken, so b goes negative here.
            n2 -= k;
        }
    } else {
        n3 = x.c - y.c;
    }
    long long r2;
    // Second pass for b, working on the b left after any borrow into c, so a can be reduced twice.
    // a itself never borrows and may end negative.
    if (f12 > 0 && n2 < y.b) {
        const long long k = ceilDiv(y.b - n2, f12);
        r2 = n2 + k * f12 - y.b;
        n1 -= k;
    } else {
        r2 = n2 - y.b;
    }
    return {n1 - y.a, r2, n3};
}

// Sums per unit, then carries whole groups upward. With f12 = 10 and f23 = 12, {0,9,9} + {0,1,5} =
// {0,10,14}; c carries one b to give {0,11,2}, then b carries one a to give {1,1,2}. Negative
// parts, and parts below their factor, are left as they are.
T3 add(long long f12, long long f23, const T3 &x, const T3 &y)
{
    T3 r{x.a + y.a, x.b + y.b, x.c + y.c};
    if (r.c > 0 && f23 > 0 && r.c / f23 > 0) {
        r.b += r.c / f23;
        r.c %= f23;
    }
    if (r.b > 0 && f12 > 0 && r.b / f12 > 0) {
        r.a += r.b / f12;
        r.b %= f12;
    }
    return r;
}

struct SaleLine
{
    // f12 and f23 are the goods' factors, read together with the line; q is the quantity sold on
    // the line.
    long long id, goods, f12, f23;
    T3 q;
};
struct Stock
{
    long long id, goods;
    T3 q;
    // Set when the row's quantity was touched, so that the SQLite writeStock and the PostgreSQL
    // writeStock write only those rows.
    bool changed = false;
};
struct Alloc
{
    // One allocation row: the sale line id, the stock row id, and the quantity that line takes
    // from that row.
    long long line, stock;
    T3 q;
};

// Sale: each line from its goods' stock rows (given ordered by goods, then expiry),
// skipping rows without stock.
std::vector<Alloc> allocate(const std::vector<SaleLine> &lines, std::vector<Stock> &stock)
{
    // Maps each goods to its first row index and its row count. This assumes all rows of one goods
    // are adjacent, which the stock queries' order by GoodsId_Kc provides.
    std::unordered_map<long long, std::pair<size_t, size_t>> byGoods;  // first row, count
    for (size_t i = 0; i < stock.size(); ++i) {
        // try_emplace keeps the index of the goods' first row; later rows of that goods only raise
        // the count.
        auto &e = byGoods.try_emplace(stock[i].goods, i, 0).first->second;
        ++e.second;
    }
    std::vector<Alloc> out;
    out.reserve(stock.size());
    for (const SaleLine &l : lines) {
        const auto it = byGoods.find(l.goods);
        T3 wanted = l.q;
        // t is the part of the line still open, in smallest units. After a row is used up, t
        // becomes the negative remainder, hence the absolute value below.
        long long t = smallest(l.f12, l.f23, wanted);
        bool covered = false;
        // Walks only this goods' rows, in query order, earliest expiry first. A goods with no
        // stock rows gives an empty range, and the line then reaches the failure below.
        for (size_t i = it == byGoods.end() ? 0 : it->second.first, n = it == byGoods.end() ? 0 : it->second.first + it->second.second; i < n; ++i) {
            Stock &s = stock[i];
            // The row is measured with the line's factors, so the row and the line are compared in
            // the same unit.
            const long long u = smallest(l.f12, l.f23, s.q);
            // Rows that are empty or negative are passed over without being marked changed.
            if (u <= 0)
                continue;
            const long long rest = u - (t < 0 ? -t : t);
            s.changed = true;
            // The row holds at least what is still wanted, so the rest of the line is taken from
            // it and the walk stops. Example: the line wants 30 smallest units and the rows hold
            // 20 and 50. The first row gives rest = -10 and is emptied; the second gives 50 - 10 =
            // 40 and covers the remaining 10.
            if (rest >= 0) {
                s.q = dec(l.f12, l.f23, s.q, wanted);
                out.push_back({l.id, s.id, wanted});
                covered = true;
                break;
            }
            // Otherwise the whole row goes to the line. The allocation must be recorded with the
            // row's full quantity before the row is zeroed.
            wanted = dec(l.f12, l.f23, wanted, s.q);
            out.push_back({l.id, s.id, s.q});
            s.q = {};
            t = rest;
        }
        // Any line left open after all its goods' rows ends the process, including a goods without
        // rows. A zero-quantity line is allocated as zero against the first row with positive
        // stock.
        if (!covered)
            fail("sale", "a line the stock does not cover");
    }
    return out;
}

std::string today()
{
    // Local calendar date as YYYY-MM-DD: ten characters plus the terminator, in a 16-byte buffer.
    const std::time_t now = std::time(nullptr);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", std::localtime(&now));
    return buf;
}

// ---------------------------------------------------------------- SQLite

class SqliteFloor : public StockFloor
{
public:
    explicit SqliteFloor(const std::string &file)
    {
        // Opens read-write only, so a missing file is an error rather than a new empty database.
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open", sqlite3_errmsg(m_db));
        // Waits up to 10 seconds on a locked database. After that, step sees busy and the process
        // ends through fail.
        sqlite3_busy_timeout(m_db, 10000);
        // WAL lets readers go on while a writer holds the lock; with NORMAL, commits in this mode
        // do not wait for a sync of the log.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~SqliteFloor() override
    {
        // Each cached statement is finalized first, because sqlite3_close refuses to close while
        // prepared statements remain.
        for (auto &s : m_stmts)
            sqlite3_finalize(s.second);
        sqlite3_close(m_db);
    }

    void SaleAudit(long long head) override
    {
        // BEGIN IMMEDIATE takes the write lock at once, so no other writer can change the rows
        // between the reads below and the writes that depend on them.
        step(st("BEGIN IMMEDIATE"));
        // Fails only if the head row is missing; the flag value itself is not examined.
        headFlag("select SaFlag from Yw_SaHead where SaHead_Id=?", head);
        std::vector<SaleLine> lines;
        sqlite3_stmt *q = st("select a.SaDetail_Id,a.GoodsId_Sa,b.uNum1_2,b.uNum2_3,a.SaNum1,a.SaNum2,a.SaNum3 "
                             "from Yw_SaDetail a join Jb_Goods b on b.Goods_Id=a.GoodsId_Sa where a.SaMain_Id=? order by a.Xh_SaDetail");
        sqlite3_bind_int64(q, 1, head);
        // Lines are read in entry order, each with its goods' factors. Allocation follows this
        // order, so earlier lines get the earlier-expiring stock.
        while (step(q))
            lines.push_back({col(q, 0), col(q, 1), col(q, 2), col(q, 3), {col(q, 4), col(q, 5), col(q, 6)}});
        sqlite3_reset(q);
        std::vector<Stock> stock;
        // Reads every stock row of every goods in the sale, ordered by goods, then expiry, then
        // id. allocate relies on this order for both its grouping and its earliest-first walk.
        q = st("select KcData_Id,GoodsId_Kc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3 from Yw_KcData "
               "where GoodsId_Kc in (select GoodsId_Sa from Yw_SaDetail where SaMain_Id=?) order by GoodsId_Kc,Yx_Date,KcData_Id");
        sqlite3_bind_int64(q, 1, head);
        while (step(q))
            stock.push_back({col(q, 0), col(q, 1), {col(q, 2), col(q, 3), col(q, 4)}});
        sqlite3_reset(q);

        // allocate changes stock only in memory, and the writes come after it, so an uncovered
        // line exits before anything is written.
        const std::vector<Alloc> allocs = allocate(lines, stock);
        writeStock(stock);
        // Reserves a block of consecutive keys as large as the allocation count; key is the first,
        // and the loop numbers the rows upward from it.
        long long key = keys(allocs.size());
        q = st("insert into Yw_SaDetail_Kc(SaDel_Kc_Id,SaDel_Id,Kc_Id,SaNum1,SaNum2,SaNum3) values(?,?,?,?,?,?)");
        // Bindings survive a reset, so each row rebinds all six parameters before run.
        for (const Alloc &a : allocs) {
            sqlite3_bind_int64(q, 1, key++);
            sqlite3_bind_int64(q, 2, a.line);
            sqlite3_bind_int64(q, 3, a.stock);
            sqlite3_bind_int64(q, 4, a.q.a);
            sqlite3_bind_int64(q, 5, a.q.b);
            sqlite3_bind_int64(q, 6, a.q.c);
            run(q);
        }
        const std::string day = today();
        q = st("update Jb_Goods set LastSa_Date=? where Goods_Id in (select GoodsId_Sa from Yw_SaDetail where SaMain_Id=?)");
        // With SQLITE_STATIC, SQLite reads the day buffer without copying it; day stays alive
        // until the statement has run.
        sqlite3_bind_text(q, 1, day.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(q, 2, head);
        run(q);
        // Marks the head audited with flag 2, the fixed checker name and today's date.
        q = st("update Yw_SaHead set SaFlag=2,Shr=?,sh_date=? where SaHead_Id=?");
        sqlite3_bind_text(q, 1, "floor", -1, SQLITE_STATIC);
        sqlite3_bind_text(q, 2, day.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(q, 3, head);
        run(q);
        // COMMIT is itself a cached statement; step runs it to done and resets it.
        step(st("COMMIT"));
    }

    void SaleUnaudit(long long head) override
    {
        step(st("BEGIN IMMEDIATE"));
        headFlag("select SaFlag from Yw_SaHead where SaHead_Id=?", head);
        // Each line's unit factors, used to carry the returned quantities when they are added back
        // to the stock rows.
        std::unordered_map<long long, std::pair<long long, long long>> factors;  // line -> factors
        sqlite3_stmt *q = st("select a.SaDetail_Id,b.uNum1_2,b.uNum2_3 from Yw_SaDetail a join Jb_Goods b on b.Goods_Id=a.GoodsId_Sa "
                             "where a.SaMain_Id=?");
        sqlite3_bind_int64(q, 1, head);
        while (step(q))
            factors.emplace(col(q, 0), std::make_pair(col(q, 1), col(q, 2)));
        sqlite3_reset(q);
        std::unordered_map<long long, size_t> rowOf;
        std::vector<Stock> stock;
        // Reads the allocation rows of the head's lines together with the current quantity of the
        // stock row each one drew from, in allocation key order.
        q = st("select a.SaDel_Id,a.SaNum1,a.SaNum2,a.SaNum3,k.KcData_Id,k.GoodsId_Kc,k.KcNum_Unit1,k.KcNum_Unit2,k.KcNum_Unit3 "
               "from Yw_SaDetail_Kc a join Yw_KcData k on k.KcData_Id=a.Kc_Id "
               "where a.SaDel_Id in (select SaDetail_Id from Yw_SaDetail where SaMain_Id=?) order by a.SaDel_Kc_Id");
        sqlite3_bind_int64(q, 1, head);
        while (step(q)) {
            // Each allocation's line belongs to this head and so was loaded above; at would throw
            // std::out_of_range if it were not.
            const auto f = factors.at(col(q, 0));
            // A stock row that fed several lines appears once per allocation. rowOf keeps one
            // Stock per row, so the returns accumulate on the same quantity.
            const auto [it, fresh] = rowOf.try_emplace(col(q, 4), stock.size());
            if (fresh)
                stock.push_back({col(q, 4), col(q, 5), {col(q, 6), col(q, 7), col(q, 8)}});
            Stock &s = stock[it->second];
            s.q = add(f.first, f.second, s.q, {col(q, 1), col(q, 2), col(q, 3)});
            s.changed = true;
        }
        sqlite3_reset(q);
        // Stock is written before the allocation rows are deleted, and both happen inside this one
        // transaction.
        writeStock(stock);
        q = st("delete from Yw_SaDetail_Kc where SaDel_Id in (select SaDetail_Id from Yw_SaDetail where SaMain_Id=?)");
        sqlite3_bind_int64(q, 1, head);
        run(q);
        // Sets the flag back to 1; the checker name and audit date are left as they were.
        q = st("update Yw_SaHead set SaFlag=1 where SaHead_Id=?");
        sqlite3_bind_int64(q, 1, head);
        run(q);
        step(st("COMMIT"));
    }

    void Purchase(long long head, bool audit) override
    {
        step(st("BEGIN IMMEDIATE"));
        headFlag("select InFlag from Yw_InHead where InHead_ID=?", head);
        // The stock rows of the lines' goods and batches, by goods and batch code.
        std::unordered_map<std::string, size_t> rowOf;
        std::vector<Stock> stock;
        std::vector<std::string> dates;
        sqlite3_stmt *q = st("select k.KcData_Id,k.GoodsId_Kc,k.Pc,k.KcNum_Unit1,k.KcNum_Unit2,k.KcNum_Unit3 "
                             "from Yw_InDetail l join Yw_KcData k on k.GoodsId_Kc=l.GoodsId_In and k.Pc=l.Pc where l.InMain_Id=?");
        sqlite3_bind_int64(q, 1, head);
        while (step(q)) {
            // Joins the goods id and the batch code with the 0x1f separator, so goods 1 with batch
            // 23 and goods 12 with batch 3 give different keys.
            const std::string key = std::to_string(col(q, 1)) + '\x1f' + text(q, 2);
            // The join returns a stock row once per line of the same goods and batch. Only its
            // first appearance is kept, with an empty slot in the parallel dates vector.
            if (rowOf.try_emplace(key, stock.size()).second) {
                stock.push_back({col(q, 0), col(q, 1), {col(q, 3), col(q, 4), col(q, 5)}});
                dates.emplace_back();
            }
        }
        sqlite3_reset(q);
        q = st("select a.GoodsId_In,a.Pc,a.Yx_Date,b.uNum1_2,b.uNum2_3,a.InNum1,a.InNum2,a.InNum3 "
               "from Yw_InDetail a join Jb_Goods b on b.Goods_Id=a.GoodsId_In where a.InMain_Id=? order by a.Xh_Indetail");
        sqlite3_bind_int64(q, 1, head);
        while (step(q)) {
            // Each purchase line finds its batch row by the same key; a line whose batch row was
            // not found ends the process.
            const auto it = rowOf.find(std::to_string(col(q, 0)) + '\x1f' + text(q, 1));
            if (it == rowOf.end())
                fail("purchase", "a line without its batch row");
            Stock &s = stock[it->second];
            const T3 line{col(q, 5), col(q, 6), col(q, 7)};
            // Auditing adds the line to its batch, and unauditing subtracts it with borrowing.
            // Several lines of one batch stack up on the same Stock.
            s.q = audit ? add(col(q, 3), col(q, 4), s.q, line) : dec(col(q, 3), col(q, 4), s.q, line);
            s.changed = true;
            // The row's expiry date is taken from the line; when several lines share a batch, the
            // last one in Xh_Indetail order wins.
            dates[it->second] = text(q, 2);
        }
        sqlite3_reset(q);
        q = st("update Yw_KcData set Yx_Date=?,KcNum_Unit1=?,KcNum_Unit2=?,KcNum_Unit3=? where KcData_Id=?");
        // Every loaded row is written with its date, whether or not its quantity changed.
        for (size_t i = 0; i < stock.size(); ++i) {
            // Bound with its explicit byte length; dates lives until after the statement runs.
            sqlite3_bind_text(q, 1, dates[i].c_str(), int(dates[i].size()), SQLITE_STATIC);
            sqlite3_bind_int64(q, 2, stock[i].q.a);
            sqlite3_bind_int64(q, 3, stock[i].q.b);
            sqlite3_bind_int64(q, 4, stock[i].q.c);
            sqlite3_bind_int64(q, 5, stock[i].id);
            run(q);
        }
        const std::string day = today();
        if (audit) {
            q = st("update Jb_Goods set LastIn_Date=? where Goods_Id in (select GoodsId_In from Yw_InDetail where InMain_Id=?)");
            sqlite3_bind_text(q, 1, day.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(q, 2, head);
            run(q);
            q = st("update Yw_InHead set InFlag=2,Shr=?,sh_date=? where InHead_ID=?");
            sqlite3_bind_text(q, 1, "floor", -1, SQLITE_STATIC);
            sqlite3_bind_text(q, 2, day.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(q, 3, head);
        } else {
            q = st("update Yw_InHead set InFlag=1 where InHead_ID=?");
            sqlite3_bind_int64(q, 1, head);
        }
        // Runs whichever head update was prepared in the branch above.
        run(q);
        step(st("COMMIT"));
    }

private:
    // Prepares a statement the first time a literal's address is seen and returns the cached one
    // after that; a failed prepare ends the process. PERSISTENT tells SQLite the statement is kept
    // for long reuse.
    sqlite3_stmt *st(const char *sql)
    {
        auto it = m_stmts.find(sql);
        if (it != m_stmts.end())
            return it->second;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            fail(sql, sqlite3_errmsg(m_db));
        m_stmts.emplace(sql, s);
        return s;
    }
    // One step: true while a row is there; a statement that is done is reset.
    bool step(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(sqlite3_sql(s), sqlite3_errmsg(m_db));
        // Resets on done, so the cached statement can be bound and run again.
        sqlite3_reset(s);
        return false;
    }
    // For statements that produce no rows: one step runs them to done, and step resets them.
    void run(sqlite3_stmt *s) { step(s); }
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql, sqlite3_errmsg(m_db));
    }
    static long long col(sqlite3_stmt *s, int c) { return sqlite3_column_int64(s, c); }
    // A NULL column gives an empty string. The length comes from column_bytes, read after
    // column_text, so the whole value is kept.
    static std::string text(sqlite3_stmt *s, int c)
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
        return p ? std::string(p, size_t(sqlite3_column_bytes(s, c))) : std::string();
    }
    // Only checks that the head row exists.
    void headFlag(const char *sql, long long head)
    {
        sqlite3_stmt *q = st(sql);
        sqlite3_bind_int64(q, 1, head);
        if (!step(q))
            fail(sql, "no head");
        // The statement stopped on a row rather than at done, so it is reset here to release it
        // for reuse.
        sqlite3_reset(q);
    }
    void writeStock(const std::vector<Stock> &stock)
    {
        sqlite3_stmt *q = st("update Yw_KcData set KcNum_Unit1=?,KcNum_Unit2=?,KcNum_Unit3=? where KcData_Id=?");
        for (const Stock &s : stock) {
            if (!s.changed)
                continue;
            sqlite3_bind_int64(q, 1, s.q.a);
            sqlite3_bind_int64(q, 2, s.q.b);
            sqlite3_bind_int64(q, 3, s.q.c);
            sqlite3_bind_int64(q, 4, s.id);
            run(q);
        }
    }
    // Takes count consecutive keys for the allocation table and returns the first. The counter row
    // is created at 0 if absent, then set to the larger of itself and the table's highest key,
    // plus count. Example: counter 100, highest key 90, count 3 gives counter 103 and keys 101 to
    // 103.
    long long keys(size_t count)
    {
        run(st("insert into WJ_SYS_TBID(TBNAME,IDNAME,CURID) values('YW_SADETAIL_KC','SADEL_KC_ID',0) on conflict do nothing"));
        sqlite3_stmt *q = st("update WJ_SYS_TBID set CURID=max(CURID,(select coalesce(max(SaDel_Kc_Id),0) from Yw_SaDetail_Kc))+? "
                             "where TBNAME='YW_SADETAIL_KC' and IDNAME='SADEL_KC_ID' returning CURID");
        sqlite3_bind_int64(q, 1, (long long)count);
        if (!step(q))
            fail("keys", "no key row");
        const long long last = col(q, 0);
        // Drains the RETURNING statement to done, so that step resets it for its next use.
        while (step(q)) {
        }
        return last - (long long)count + 1;
    }

    sqlite3 *m_db = nullptr;
    std::unordered_map<const char *, sqlite3_stmt *> m_stmts;  // by the text's address: each text is one literal
};

// ---------------------------------------------------------------- PostgreSQL

// Network byte order.
void put32(std::string &b, uint32_t v)
{
    // Most significant byte first: 0x01020304 appends the bytes 01 02 03 04.
    const char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(c, 4);
}
void put64(std::string &b, uint64_t v)
{
    // High word first, so the eight bytes are big-endian, as the binary form of int8 needs.
    put32(b, uint32_t(v >> 32));
    put32(b, uint32_t(v));
}
uint32_t get32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    // Inverse of put32. Reads through unsigned char so that bytes above 0x7f do not sign-extend.
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// PostgreSQL type ids of int8 and date, written as the element type in an array's binary header.
constexpr unsigned kInt8 = 20, kDate = 1082;

// A one-dimensional array parameter in binary form, elements of 8 (int8) or 4 (date) bytes.
class PgArray
{
public:
    explicit PgArray(unsigned elementType) : m_type(elementType) {}
    // Each element is a 4-byte length followed by its bytes. A date element keeps only the low 32
    // bits of v, as a day count.
    void Add(long long v)
    {
        if (m_type == kInt8) {
            put32(m_body, 8);
            put64(m_body, uint64_t(v));
        } else {
            put32(m_body, 4);
            put32(m_body, uint32_t(int32_t(v)));
        }
        ++m_count;
    }
    // Builds the binary array header (dimension count, null flag, element type, then the length
    // and lower bound of its one dimension) and appends the elements after it.
    std::string Bytes() const
    {
        std::string b;
        put32(b, 1);  // dimensions
        put32(b, 0);  // no nulls
        put32(b, m_type);
        put32(b, uint32_t(m_count));
        put32(b, 1);  // lower bound
        return b + m_body;
    }

private:
    unsigned m_type;
    std::string m_body;
    int m_count = 0;
};

class PgFloor : public StockFloor
{
public:
    PgFloor(const std::string &conninfo, const std::string &schema)
    {
        m_c = PQconnectdb(conninfo.c_str());
        if (PQstatus(m_c) != CONNECTION_OK)
            fail("connect", PQerrorMessage(m_c));
        // Sets the search path so that every unqualified table name in the queries resolves in
        // schema.
        command(("set search_path to " + schema).c_str());
    }
    ~PgFloor() override { PQfinish(m_c); }

    void SaleAudit(long long head) override
    {
        // The transaction starts as a simple command; everything after runs as prepared statements
        // inside it.
        command("begin");
        // for update locks the head row until commit, so two operations on the same head run one
        // after the other.
        headFlag("select SaFlag from Yw_SaHead where SaHead_Id=$1::int8 for update", head);
        std::vector<SaleLine> lines;
        PGresult *r = query("select a.SaDetail_Id,a.GoodsId_Sa,b.uNum1_2,b.uNum2_3,a.SaNum1,a.SaNum2,a.SaNum3 "
                            "from Yw_SaDetail a join Jb_Goods b on b.Goods_Id=a.GoodsId_Sa where a.SaMain_Id=$1::int8 order by a.Xh_SaDetail",
                            {scalar(head)});
        for (int i = 0, n = PQntuples(r); i < n; ++i)
            lines.push_back({num(r, i, 0), num(r, i, 1), num(r, i, 2), num(r, i, 3), {num(r, i, 4), num(r, i, 5), num(r, i, 6)}});
        PQclear(r);
        std::vector<Stock> stock;
        r = query("select KcData_Id,GoodsId_Kc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3 from Yw_KcData "
                  "where GoodsId_Kc in (select GoodsId_Sa from Yw_SaDetail where SaMain_Id=$1::int8) order by GoodsId_Kc,Yx_Date,KcData_Id",
                  {scalar(head)});
        for (int i = 0, n = PQntuples(r); i < n; ++i)
            stock.push_back({num(r, i, 0), num(r, i, 1), {num(r, i, 2), num(r, i, 3), num(r, i, 4)}});
        PQclear(r);

        const std::vector<Alloc> allocs = allocate(lines, stock);
        writeStock(stock);
        long long key = keys(allocs.size());
        // Six parallel arrays, one element per allocation in the same order, so that unnest below
        // zips them back into rows.
        PgArray id(kInt8), line(kInt8), kc(kInt8), n1(kInt8), n2(kInt8), n3(kInt8);
        for (const Alloc &a : allocs) {
            id.Add(key++);
            line.Add(a.line);
            kc.Add(a.stock);
            n1.Add(a.q.a);
            n2.Add(a.q.b);
            n3.Add(a.q.c);
        }
        // All allocation rows are inserted in one statement; unnest with several arrays yields one
        // row per index.
        PQclear(query("insert into Yw_SaDetail_Kc(SaDel_Kc_Id,SaDel_Id,Kc_Id,SaNum1,SaNum2,SaNum3) "
                      "select * from unnest($1::int8[],$2::int8[],$3::int8[],$4::int8[],$5::int8[],$6::int8[])",
                      {id.Bytes(), line.Bytes(), kc.Bytes(), n1.Bytes(), n2.Bytes(), n3.Bytes()}));
        const std::string day = today();
        // The date is sent as text, being the first parameter, and cast to date on the server; the
        // head id stays binary.
        PQclear(query("update Jb_Goods set LastSa_Date=$1::text::date where Goods_Id in (select GoodsId_Sa from Yw_SaDetail where SaMain_Id=$2::int8)",
                      {day, scalar(head)}, 1));
        // Two text parameters, the checker name and the date, come before the binary id, hence
        // textParams = 2.
        PQclear(query("update Yw_SaHead set SaFlag=2,Shr=$1::text,sh_date=$2::text::date where SaHead_Id=$3::int8",
                      {"floor", day, scalar(head)}, 2));
        command("commit");
    }

    void SaleUnaudit(long long head) override
    {
        command("begin");
        headFlag("select SaFlag from Yw_SaHead where SaHead_Id=$1::int8 for update", head);
        std::unordered_map<long long, std::pair<long long, long long>> factors;
        PGresult *r = query("select a.SaDetail_Id,b.uNum1_2,b.uNum2_3 from Yw_SaDetail a join Jb_Goods b on b.Goods_Id=a.GoodsId_Sa "
                            "where a.SaMain_Id=$1::int8",
                            {scalar(head)});
        for (int i = 0, n = PQntuples(r); i < n; ++i)
            factors.emplace(num(r, i, 0), std::make_pair(num(r, i, 1), num(r, i, 2)));
        PQclear(r);
        std::unordered_map<long long, size_t> rowOf;
        std::vector<Stock> stock;
        r = query("select a.SaDel_Id,a.SaNum1,a.SaNum2,a.SaNum3,k.KcData_Id,k.GoodsId_Kc,k.KcNum_Unit1,k.KcNum_Unit2,k.KcNum_Unit3 "
                  "from Yw_SaDetail_Kc a join Yw_KcData k on k.KcData_Id=a.Kc_Id "
                  "where a.SaDel_Id in (select SaDetail_Id from Yw_SaDetail where SaMain_Id=$1::int8) order by a.SaDel_Kc_Id",
                  {scalar(head)});
        for (int i = 0, n = PQntuples(r); i < n; ++i) {
            // Same accumulation as the SQLite path: one Stock per stock row, with each allocation
            // added back using its line's factors.
            const auto f = factors.at(num(r, i, 0));
            const auto [it, fresh] = rowOf.try_emplace(num(r, i, 4), stock.size());
            if (fresh)
                stock.push_back({num(r, i, 4), num(r, i, 5), {num(r, i, 6), num(r, i, 7), num(r, i, 8)}});
            Stock &s = stock[it->second];
            s.q = add(f.first, f.second, s.q, {num(r, i, 1), num(r, i, 2), num(r, i, 3)});
            s.changed = true;
        }
        PQclear(r);
        writeStock(stock);
        PQclear(query("delete from Yw_SaDetail_Kc where SaDel_Id in (select SaDetail_Id from Yw_SaDetail where SaMain_Id=$1::int8)",
                      {scalar(head)}));
        PQclear(query("update Yw_SaHead set SaFlag=1 where SaHead_Id=$1::int8", {scalar(head)}));
        command("commit");
    }

    void Purchase(long long head, bool audit) override
    {
        command("begin");
        headFlag("select InFlag from Yw_InHead where InHead_ID=$1::int8 for update", head);
        std::unordered_map<std::string, size_t> rowOf;
        std::vector<Stock> stock;
        // Dates here are day counts decoded from the binary date column, written back later as a
        // date array.
        std::vector<long long> dates;
        PGresult *r = query("select k.KcData_Id,k.GoodsId_Kc,k.Pc,k.KcNum_Unit1,k.KcNum_Unit2,k.KcNum_Unit3 "
                            "from Yw_InDetail l join Yw_KcData k on k.GoodsId_Kc=l.GoodsId_In and k.Pc=l.Pc where l.InMain_Id=$1::int8",
                            {scalar(head)});
        for (int i = 0, n = PQntuples(r); i < n; ++i) {
            const std::string key = std::to_string(num(r, i, 1)) + '\x1f' + text(r, i, 2);
            if (rowOf.try_emplace(key, stock.size()).second) {
                stock.push_back({num(r, i, 0), num(r, i, 1), {num(r, i, 3), num(r, i, 4), num(r, i, 5)}});
                dates.push_back(0);
            }
        }
        PQclear(r);
        r = query("select a.GoodsId_In,a.Pc,a.Yx_Date,b.uNum1_2,b.uNum2_3,a.InNum1,a.InNum2,a.InNum3 "
                  "from Yw_InDetail a join Jb_Goods b on b.Goods_Id=a.GoodsId_In where a.InMain_Id=$1::int8 order by a.Xh_Indetail",
                  {scalar(head)});
        for (int i = 0, n = PQntuples(r); i < n; ++i) {
            // The key uses Pc's bytes as returned in binary format, built the same way in both
            // queries, so the lookups match.
            const auto it = rowOf.find(std::to_string(num(r, i, 0)) + '\x1f' + text(r, i, 1));
            if (it == rowOf.end())
                fail("purchase", "a line without its batch row");
            Stock &s = stock[it->second];
            const T3 line{num(r, i, 5), num(r, i, 6), num(r, i, 7)};
            s.q = audit ? add(num(r, i, 3), num(r, i, 4), s.q, line) : dec(num(r, i, 3), num(r, i, 4), s.q, line);
            s.changed = true;
            dates[it->second] = num(r, i, 2);  // days since 2000-01-01
        }
        PQclear(r);
        PgArray id(kInt8), date(kDate), n1(kInt8), n2(kInt8), n3(kInt8);
        for (size_t i = 0; i < stock.size(); ++i) {
            id.Add(stock[i].id);
            date.Add(dates[i]);
            n1.Add(stock[i].q.a);
            n2.Add(stock[i].q.b);
            n3.Add(stock[i].q.c);
        }
        // One statement updates every loaded batch row from five parallel arrays, joined on the
        // stock id.
        PQclear(query("update Yw_KcData k set Yx_Date=v.d,KcNum_Unit1=v.n1,KcNum_Unit2=v.n2,KcNum_Unit3=v.n3 "
                      "from unnest($1::int8[],$2::date[],$3::int8[],$4::int8[],$5::int8[]) v(id,d,n1,n2,n3) where k.KcData_Id=v.id",
                      {id.Bytes(), date.Bytes(), n1.Bytes(), n2.Bytes(), n3.Bytes()}));
        const std::string day = today();
        if (audit) {
            PQclear(query("update Jb_Goods set LastIn_Date=$1::text::date where Goods_Id in (select GoodsId_In from Yw_InDetail where InMain_Id=$2::int8)",
                          {day, scalar(head)}, 1));
            PQclear(query("update Yw_InHead set InFlag=2,Shr=$1::text,sh_date=$2::text::date where InHead_ID=$3::int8",
                          {"floor", day, scalar(head)}, 2));
        } else {
            PQclear(query("update Yw_InHead set InFlag=1 where InHead_ID=$1::int8", {scalar(head)}));
        }
        command("commit");
    }

private:
    // An int8 parameter in binary form: eight big-endian bytes.
    static std::string scalar(long long v)
    {
        std::string b;
        put64(b, uint64_t(v));
        return b;
    }
    // Runs a statement prepared once: parameters binary except the first `textParams`,
    // results binary.
    PGresult *query(const char *sql, const std::vector<std::string> &params, int textParams = 0)
    {
        // Statements are cached by the SQL literal's address and named floor0, floor1 and so on,
        // in order of first use. No parameter types are passed, so each placeholder carries a cast
        // in the SQL from which the server infers its type.
        auto it = m_names.find(sql);
        if (it == m_names.end()) {
            const std::string name = "floor" + std::to_string(m_names.size());
            PGresult *p = PQprepare(m_c, name.c_str(), sql, int(params.size()), nullptr);
            if (PQresultStatus(p) != PGRES_COMMAND_OK)
                fail(sql, PQresultErrorMessage(p));
            PQclear(p);
            it = m_names.emplace(sql, name).first;
        }
        std::vector<const char *> values;
        std::vector<int> lengths, formats;
        for (size_t i = 0; i < params.size(); ++i) {
            values.push_back(params[i].data());
            lengths.push_back(int(params[i].size()));
            // Format 0 is text and 1 is binary; textParams counts how many leading parameters are
            // text.
            formats.push_back(int(i) < textParams ? 0 : 1);
        }
        // Text parameters need their terminating NUL: std::string::data() has it.
        PGresult *r = PQexecPrepared(m_c, it->second.c_str(), int(params.size()), values.data(), lengths.data(), formats.data(), 1);
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
            fail(sql, PQresultErrorMessage(r));
        // The caller owns the result and must PQclear it.
        return r;
    }
    // Runs a command with no parameters, such as begin, commit or set, without preparing it.
    void command(const char *sql)
    {
        PGresult *r = PQexec(m_c, sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            fail(sql, PQresultErrorMessage(r));
        PQclear(r);
    }
    // A binary integer (int2, int4, int8) or date column.
    static long long num(const PGresult *r, int row, int c)
    {
        const char *p = PQgetvalue(r, row, c);
        // Decodes by byte length: 8 for int8, 4 for int4 or a date's day count, 2 for int2. A NULL
        // has length 0 and reads as 0. Example: 00 00 00 00 00 00 01 00 gives 256.
        switch (PQgetlength(r, row, c)) {
        case 8: return (long long)((uint64_t(get32(p)) << 32) | get32(p + 4));
        // The cast to int32_t keeps the sign of negative int4 and date values.
        case 4: return int32_t(get32(p));
        case 2: return int16_t((uint16_t(uint8_t(p[0])) << 8) | uint8_t(p[1]));
        default: return 0;
        }
    }
    static std::string text(const PGresult *r, int row, int c)
    {
        // In binary format a text value is its raw bytes, so the length from PQgetlength covers
        // the whole value.
        return std::string(PQgetvalue(r, row, c), size_t(PQgetlength(r, row, c)));
    }
    void headFlag(const char *sql, long long head)
    {
        PGresult *r = query(sql, {scalar(head)});
        // Exactly one row means the head exists and is now locked.
        if (PQntuples(r) != 1)
            fail(sql, "no head");
        PQclear(r);
    }
    // Same rows as the SQLite writeStock, sent as one statement instead of one update per row.
    void writeStock(const std::vector<Stock> &stock)
    {
        PgArray id(kInt8), n1(kInt8), n2(kInt8), n3(kInt8);
        for (const Stock &s : stock) {
            if (!s.changed)
                continue;
            id.Add(s.id);
            n1.Add(s.q.a);
            n2.Add(s.q.b);
            n3.Add(s.q.c);
        }
        PQclear(query("update Yw_KcData k set KcNum_Unit1=v.n1,KcNum_Unit2=v.n2,KcNum_Unit3=v.n3 "
                      "from unnest($1::int8[],$2::int8[],$3::int8[],$4::int8[]) v(id,n1,n2,n3) where k.KcData_Id=v.id",
                      {id.Bytes(), n1.Bytes(), n2.Bytes(), n3.Bytes()}));
    }
    // Same key-block scheme as the SQLite keys, in one round trip, with greatest in place of max.
    long long keys(size_t count)
    {
        PQclear(query("insert into WJ_SYS_TBID(TBNAME,IDNAME,CURID) values('YW_SADETAIL_KC','SADEL_KC_ID',0) on conflict do nothing", {}));
        PGresult *r = query("update WJ_SYS_TBID set CURID=greatest(CURID,(select coalesce(max(SaDel_Kc_Id),0) from Yw_SaDetail_Kc))+$1::int8 "
                            "where TBNAME='YW_SADETAIL_KC' and IDNAME='SADEL_KC_ID' returning CURID",
                            {scalar((long long)count)});
        // The update must find the one counter row, which the insert above creates if it is
        // absent.
        if (PQntuples(r) != 1)
            fail("keys", "no key row");
        const long long last = num(r, 0, 0);
        PQclear(r);
        return last - (long long)count + 1;
    }

    PGconn *m_c = nullptr;
    std::unordered_map<const char *, std::string> m_names;
};

} // namespace

// Factory for the SQLite implementation; the file must already exist.
std::unique_ptr<StockFloor> StockFloor::Sqlite(const std::string &file)
{
    return std::make_unique<SqliteFloor>(file);
}

// Factory for the PostgreSQL implementation; a failed connection ends the process inside the
// constructor.
std::unique_ptr<StockFloor> StockFloor::Postgres(const std::string &conninfo, const std::string &schema)
{
    return std::make_unique<PgFloor>(conninfo, schema);
}
