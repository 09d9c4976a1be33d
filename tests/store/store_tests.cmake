# The store's tests: unit tests beside the code, and the PostgreSQL layers, run against a throwaway
# PostgreSQL 15 cluster that a CTest fixture starts before them and stops after them.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

add_library(store_testing STATIC tests/store/postgres_testing.cpp tests/store/sql_lint.cpp)
target_include_directories(store_testing PUBLIC ${CMAKE_SOURCE_DIR}/tests/store)
target_link_libraries(store_testing PUBLIC velkin_lib PkgConfig::LIBPQ)
target_compile_definitions(store_testing PRIVATE VELKIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_executable(catalogue-dump tests/store/catalogue_dump.cpp)
target_link_libraries(catalogue-dump PRIVATE velkin_lib)

file(GLOB VELKIN_STORE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/store/*_test.cpp)
add_executable(velkin_store_tests ${VELKIN_STORE_TEST_SOURCES})
target_link_libraries(velkin_store_tests PRIVATE store_testing GTest::gtest GTest::gtest_main GTest::gmock)
add_dependencies(velkin_store_tests catalogue-dump)
target_compile_definitions(velkin_store_tests PRIVATE CATALOGUE_DUMP="$<TARGET_FILE:catalogue-dump>")

set(VELKIN_TEST_PGHOST ${CMAKE_BINARY_DIR}/test-postgres)
add_test(NAME store_cluster_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-postgres start ${VELKIN_TEST_PGHOST})
set_tests_properties(store_cluster_start PROPERTIES FIXTURES_SETUP store_cluster)
add_test(NAME store_cluster_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-postgres stop ${VELKIN_TEST_PGHOST})
set_tests_properties(store_cluster_stop PROPERTIES FIXTURES_CLEANUP store_cluster)
gtest_discover_tests(velkin_store_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED store_cluster ENVIRONMENT VELKIN_TEST_PGHOST=${VELKIN_TEST_PGHOST})
