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
# The window back end: text, PNG pictures and sound.
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# The window's font: a TrueType file covering the Chinese and the Latin texts (fonts-wqy-microhei);
# the setting "window.font" overrides it at run time.
set(LUMO_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Default font of the window")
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
# The packer draws the art's SVG sources (librsvg) onto cairo images and writes them as PNG.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
