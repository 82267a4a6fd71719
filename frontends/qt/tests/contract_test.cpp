// SPDX-License-Identifier: MIT
// The Qt window against what every front end's window does: each row of the behaviour table and
// each of the adapters' cases on a fresh window, on the offscreen platform (driver.h).

#include "frontends/contract/behaviour.h"
#include "frontends/contract/contract.h"
#include "frontends/qt/application.h"
#include "frontends/qt/tests/driver.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One failure per line, so that a single QVERIFY2 shows all that went wrong in a row or case.
QString failuresText(const std::vector<std::string> &failures)
{
    QStringList list;
    for (const std::string &failure : failures)
        list << QString::fromStdString(failure);
    return list.join(u"\n"_s);
}

} // namespace

class ContractTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    // The tests of behaves are made from this table, so a table that failed to read or came out
    // empty is reported here, with its own error text.
    void theTableReads()
    {
        const contract::Table &table = contract::behaviourTable();
        QVERIFY2(table.error.empty(), table.error.c_str());
        QVERIFY(!table.rows.empty());
    }

    void behaves_data()
    {
        // The data holds only the row's position; behaves looks the row up again by it, so both
        // must see the table in the same order.
        QTest::addColumn<int>("index");
        const auto &rows = contract::behaviourTable().rows;
        for (int i = 0; i < int(rows.size()); ++i)
            QTest::newRow(rows[std::size_t(i)].name.c_str()) << i;
    }
    void behaves()
    {
        QFETCH(int, index);
        // A new window per row keeps typed text from reaching the next row. The clipboard belongs
        // to the application and does outlive the window.
        const std::unique_ptr<contract::Driver> driver = qt::testing::drivenWindow();
        QVERIFY(driver);
        const contract::Row &row = contract::behaviourTable().rows[std::size_t(index)];
        const std::vector<std::string> failures = contract::runRow(row, *driver);
        QVERIFY2(failures.empty(), qPrintable(failuresText(failures)));
    }

    void holds_data()
    {
        QTest::addColumn<int>("index");
        const auto &cases = contract::cases();
        // newRow takes a null-terminated string and copies it, so the temporary std::string need
        // only last to the end of the statement.
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(std::string(cases[std::size_t(i)].name).c_str()) << i;
    }
    void holds()
    {
        QFETCH(int, index);
        const std::unique_ptr<contract::Driver> driver = qt::testing::drivenWindow();
        QVERIFY(driver);
        const std::vector<std::string> failures =
            contract::cases()[std::size_t(index)].run(*driver);
        QVERIFY2(failures.empty(), qPrintable(failuresText(failures)));
    }
};

QTEST_MAIN(ContractTest)
#include "contract_test.moc"
