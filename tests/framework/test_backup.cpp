// Backup and restore of the whole database, on the embedded and the server database:
// a restore gives back exactly the data of the backup's moment, keeps the data it
// replaces aside, and a file that is not a sound backup of this system changes nothing.
#include "schema.h"
#include "wjbackup.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjtestsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Fixture for backup and restore: `init` builds a fresh database holding the rows of `fill` before
// every test, and `cleanup` drops it again.
class TestBackup : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Created in `init` after the database and reset in `cleanup` before it.
    std::unique_ptr<ScriptedPrompter> p;

    // Everything the test writes, as one text.
    static QString digest(TDBAction &db)
    {
        // Runs four fixed queries, each ordered by its key, so two digests are equal only when
        // every listed column of every row matches; each field ends with '|', each row with a
        // newline and each table with "--".
        QString out;
        for (const QString &sql : {QStringLiteral("select Goods_Id,GoodsName,LastSa_Price1,Bot_Num from Jb_Goods order by Goods_Id"),
                                   QStringLiteral("select Client_Id,ClientName,Bz_Client from Jb_Client order by Client_Id"),
                                   QStringLiteral("select KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1 from Yw_KcData order by KcData_Id"),
                                   QStringLiteral("select CZYNAME,CZYLEVEL from WJ_SYS_CZY order by CZYNAME")}) {
            TWjQuery q;
            db.SelectTable(sql, q);
            for (q.First(); !q.Eof(); q.Next()) {
                for (int i = 0; i < q.FieldCount(); ++i)
                    out += q.Fields(i).AsString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
            out += QStringLiteral("--\n");
        }
        return out;
    }

    // The rows cover a doubled quote, a newline in a remark, a four-place decimal and a date, so a
    // restore must round-trip each kind of value.
    void fill()
    {
        TDBAction &db = t->db();
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1,LastSa_Price1,Bot_Num) values(1,'刹车片','套','0.1234',5)");
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1,LastSa_Price1) values(2,'机油 5W-30','桶','128.5')");
        db.ExecuteSQL("insert into Jb_Client(Client_Id,ClientName,Bz_Client) values(1,'王''五 汽修','多行\n备注')");
        db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1) values(1,1,'P1','2027-01-31',7)");
    }

    // Touches every table the digest reads, with a delete, updates and inserts, so a restore that
    // skipped any table would show in the digest.
    void change()
    {
        TDBAction &db = t->db();
        db.ExecuteSQL("delete from Jb_Goods where Goods_Id=2");
        db.ExecuteSQL("update Jb_Client set ClientName='改过的' where Client_Id=1");
        db.ExecuteSQL("update Yw_KcData set KcNum_Unit1=0 where KcData_Id=1");
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1) values(3,'新商品','个')");
        db.ExecuteSQL("insert into WJ_SYS_CZY(CZYNAME,CZYLEVEL) values('新操作员',2)");
    }

    // Plain concatenation, so a name such as "aside/before.wjbak" lands in a subfolder of the
    // program directory.
    QString file(const QString &name) const { return t->programDir() + name; }

private slots:
    // Each test starts logged in as admin with exactly the rows of `fill`.
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        p = std::make_unique<ScriptedPrompter>();
        t->LoginAdmin();
        fill();
    }
    void cleanup()
    {
        p.reset();
        t.reset();
    }

    void restoreGivesBackTheBackupsMoment()
    {
        // Another program has the database open (the counter) and keeps reading it.
        std::unique_ptr<TDBAction> other = t->OpenSecond();
        QCOMPARE(other->SelectValue("select count(*) from Jb_Goods").toInt(), 2);
        TBackupFile b;
        b.MaxVersion = ShopSchema::LatestVersion();
        int lastPercent = -1;
        // The progress callback returns true to go on; the last percent it receives must be 100.
        b.Backup(file("b1.wjbak"), [&](int percent, const QString &) { lastPercent = percent; return true; });
        QCOMPARE(lastPercent, 100);
        QVERIFY(QFileInfo(file("b1.wjbak")).size() > 0);
        // The temporary ".part" file must be gone once the backup is complete.
        QVERIFY(!QFileInfo::exists(file("b1.wjbak.part")));
        const QString atBackup = digest(t->db());

        change();
        const QString changed = digest(t->db());
        QVERIFY(changed != atBackup);

        // The returned version must equal the schema version the database reports after the
        // restore.
        const TBackupFile::Info info = b.Restore(file("b1.wjbak"), file("aside/before.wjbak"));
        QCOMPARE(info.version, ShopSchema::CurrentVersion(t->db()));
        QCOMPARE(digest(t->db()), atBackup);
        // The other program's connection sees the restored data too.
        QCOMPARE(digest(*other), atBackup);
        QCOMPARE(other->SelectValue("select ClientName from Jb_Client where Client_Id=1").toString(), QStringLiteral("王'五 汽修"));
        // The replaced data were kept aside, as a backup that restores them.
        QVERIFY(QFileInfo::exists(file("aside/before.wjbak")));
        // Restoring the file kept aside must bring back `changed`, which proves it holds the data
        // the first restore replaced.
        b.Restore(file("aside/before.wjbak"), file("aside/again.wjbak"));
        QCOMPARE(digest(t->db()), changed);
        // Writing still works after a restore (keys, statements, the other connection).
        t->db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1) values(4,'之后','个')");
        // After restoring the aside file the goods are ids 1 and 3, because 2 was deleted; adding
        // id 4 gives 3 rows.
        QCOMPARE(other->SelectValue("select count(*) from Jb_Goods").toInt(), 3);
    }

    // `kind` picks how the bad file is made; `message` is text the error must contain, and an
    // empty message accepts any error.
    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a backup") << "text" << "不是本系统的备份文件";
        QTest::newRow("missing") << "missing" << "不存在";
        QTest::newRow("cut short") << "truncated" << "";
        QTest::newRow("other kind") << "otherkind" << "不能恢复到";
        QTest::newRow("newer program") << "newer" << "更新版本";
    }
    void badFilesChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TBackupFile b;
        b.MaxVersion = ShopSchema::LatestVersion();
        const QString f = file("bad.wjbak");
        // For "missing" no branch runs, so no file exists at the path.
        if (kind == "text") {
            QFile out(f);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("商品,单位\n");
        } else if (kind == "truncated" || kind == "newer") {
            b.Backup(f);
            if (kind == "truncated") {
                QFile in(f);
                QVERIFY(in.open(QIODevice::ReadWrite));
                // Cuts the backup to two thirds of its size, for example 900 bytes down to 600.
                QVERIFY(in.resize(in.size() * 2 / 3));
            } else {
                // The backup itself is valid, but lowering MaxVersion below the current schema
                // version makes the file newer than the restorer accepts.
                b.MaxVersion = ShopSchema::CurrentVersion(t->db()) - 1;
            }
        } else if (kind == "otherkind") {
            QFile out(f);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Writes an eight-byte header whose bytes depend on which database is under test.
            out.write(TestDbName() == "sqlite" ? QByteArray("PGDMP\x01\x0e\x00", 8) : QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
        }
        // Changed after the file is made, so a restore that wrongly went ahead would alter the
        // digest taken next.
        change();
        const QString before = digest(t->db());
        bool refused = false;
        try {
            b.Restore(f, file("aside.wjbak"));
        } catch (const EWjError &e) {
            refused = true;
            QVERIFY2(message.isEmpty() || e.Message().contains(message), qPrintable(e.Message()));
        }
        QVERIFY(refused);
        QCOMPARE(digest(t->db()), before);
        // With a truncated file on the server database the aside file may already have been
        // written, so the check runs only in the other cases.
        if (kind != "truncated" || TestDbName() == "sqlite")
            QVERIFY(!QFileInfo::exists(file("aside.wjbak")));  // refused before anything was kept aside
    }

    // A callback that returns false makes Backup throw EWjAbort and leave neither the target nor
    // its ".part" or ".copy" files behind.
    void cancelLeavesNoFile()
    {
        TBackupFile b;
        bool aborted = false;
        try {
            b.Backup(file("c.wjbak"), [](int, const QString &) { return false; });
        } catch (const EWjAbort &) {
            aborted = true;
        }
        QVERIFY(aborted);
        QVERIFY(!QFileInfo::exists(file("c.wjbak")));
        QVERIFY(!QFileInfo::exists(file("c.wjbak.part")));
        QVERIFY(!QFileInfo::exists(file("c.wjbak.copy")));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
