# Every library comes from a Debian package installed by scripts/deps.sh.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
# Decodes the PNG images of canvas textures.
find_package(PNG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# Inflates the table archive in one call.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
if(LUMO_BENCH)
  find_package(benchmark REQUIRED)
  # Only the table load benchmark uses it, as the floor it is compared with.
  find_package(pugixml REQUIRED)
endif()
find_package(Threads REQUIRED)
# The back end's and the tests' HTTP server (loopback only).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The back end's PostgreSQL store.
pkg_check_modules(PQ REQUIRED IMPORTED_TARGET libpq)
# Password hashes computed in memory the back end keeps (Argon2id, the reference library).
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
