/*
 * Tests moving words between the raw database and a staging database, in both directions. run()
 * opens both files, hands them to the shared generator, does one move and detaches them again. The
 * same set of rows is used for both ways, so the results show how the two moves differ: staging
 * refuses a row whose accent is NULL, and moving back takes it.
 */
#include "wordtools/RawDataGenerator.h"

#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "data/RawDB.h"
#include "data/TmpDB.h"

namespace {

using datatest::rows;
using datatest::sql;

// One row of each kind the two moves must tell apart.
const char* const kRows =
    "values('apple','n. 苹果','1','ˈæpl'),"
    "('banana','n. 香蕉','2','bəˈnɑːnə'),"
    "('ice-cream','n. 冰淇淋','1',''),"
    "('icecream ok','n. 冰淇淋','1',''),"
    "('noaccent','n. 无音标','3',NULL),"
    "('nomeaning',NULL,'3',''),"
    "('nograde','n. 无等级',NULL,''),"
    "('quoted','n. \"引号\"','4',''),"
    "('lettered','n. 字母','x','');";

class RawDataGeneratorTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        sql(data(RawDB::kFileName), datatest::kRawTable);
        sql(data(TmpDB::kFileName), datatest::kTmpTable);
    }
    void TearDown() override {
        // The generator is shared by all tests, so it must not keep pointers to databases of a
        // finished one.
        RawDataGenerator::sharedDB()->useDatabases(nullptr, nullptr);
        DataTest::TearDown();
    }
    void run(bool toStaging) {
        // Both stores are closed when run() returns, so the rows() calls in the tests read the
        // finished files.
        RawDB raw(RawDB::kFileName);
        TmpDB tmp(TmpDB::kFileName);
        RawDataGenerator::sharedDB()->useDatabases(&raw, &tmp);
        if (toStaging) {
            RawDataGenerator::sharedDB()->generate();
        } else {
            RawDataGenerator::sharedDB()->addNewWordsToRawDB();
        }
        RawDataGenerator::sharedDB()->useDatabases(nullptr, nullptr);
    }
};

TEST_F(RawDataGeneratorTest, StagingTakesLongLetterOnlyWordsWithAnAccent) {
    sql(data(RawDB::kFileName),
        std::string("insert into ts_word_interpret(word,mean_cn,hard,accent) ") + kRows);
    run(true);
    // apple is too short with 5 letters, while banana with 6 passes. An empty accent is accepted
    // and only NULL is refused, as lettered and noaccent show; the grade x of lettered becomes 0.
    EXPECT_EQ(rows(data(TmpDB::kFileName), "select word,mean_cn,hard,accent from tmplist;"),
              (std::vector<std::string>{"banana|n. 香蕉|2|bəˈnɑːnə", "lettered|n. 字母|0|"}));
    EXPECT_TRUE(log_->contains("word[noaccent] accent null"));
    EXPECT_TRUE(log_->contains("word[nomeaning] cn null"));
    // A missing grade drops the row without a log line, unlike a missing meaning or accent.
    EXPECT_FALSE(log_->contains("nograde"));
    EXPECT_TRUE(log_->contains(
        "sqlstr:insert into tmplist(word,mean_cn,hard,accent) values('quoted','n. \"引号\"',4,'');"));
    EXPECT_TRUE(log_->contains("------------- START GENERATE  ------------"));
    EXPECT_TRUE(log_->contains("-------------  STOP GENERATE  ------------"));
}

TEST_F(RawDataGeneratorTest, MovingBackTakesRowsWithoutAccentAsEmpty) {
    sql(data(TmpDB::kFileName), std::string("insert into tmplist(word,mean_cn,hard,accent) ") + kRows);
    run(false);
    // noaccent arrives here with an empty accent, although the NULL is still logged.
    EXPECT_EQ(rows(data(RawDB::kFileName), "select word,mean_cn,hard,accent from ts_word_interpret;"),
              (std::vector<std::string>{"banana|n. 香蕉|2|bəˈnɑːnə", "noaccent|n. 无音标|3|",
                                        "lettered|n. 字母|0|"}));
    EXPECT_TRUE(log_->contains("word[noaccent] accent null"));
    EXPECT_TRUE(log_->contains("word[nomeaning] cn null"));
    EXPECT_TRUE(
        log_->contains("sqlstr:insert into ts_word_interpret(word,mean_cn,hard,accent) values('quoted',"));
    EXPECT_TRUE(log_->contains("---- finish all add -----"));
}

TEST_F(RawDataGeneratorTest, MovingTwiceDuplicatesRows) {
    sql(data(RawDB::kFileName), "insert into ts_word_interpret values('banana','n. 香蕉',2,'');");
    // Each move inserts without looking for the word first, so two runs give two rows for one
    // banana. Callers that want a word once have to move it once.
    run(true);
    run(true);
    EXPECT_EQ(rows(data(TmpDB::kFileName), "select count(*) from tmplist where word = 'banana';"),
              (std::vector<std::string>{"2"}));
}

}  // namespace
