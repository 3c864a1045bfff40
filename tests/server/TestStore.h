#pragma once
// The stores the back end's test suites run against: every case of a suite whose fixture
// takes a TestStore runs once on SQLite and once on PostgreSQL (a cluster of the test
// process's own, see PostgresCluster). LUMO_ON_EVERY_STORE(Suite) instantiates a suite so;
// its cases are named Stores/Suite.Case/Sqlite and .../Postgres. CTest runs the SQLite
// cases one process each and the PostgreSQL cases together in one process, so that they
// share one cluster.
#include <string>

#include <gtest/gtest.h>

namespace lumo::test {

enum class TestStore { kSqlite, kPostgres };

inline std::string StoreName(const ::testing::TestParamInfo<TestStore>& info)
{
  return info.param == TestStore::kSqlite ? "Sqlite" : "Postgres";
}

}  // namespace lumo::test

#define LUMO_ON_EVERY_STORE(Suite)                                                                                 \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                                          \
                           ::testing::Values(::lumo::test::TestStore::kSqlite, ::lumo::test::TestStore::kPostgres), \
                           ::lumo::test::StoreName)
