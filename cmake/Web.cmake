# The browser front-end: nlohmann-json for the wire format and the page's files built
# into the program; it serves HTTP itself. cpp-httplib from Debian through pkg-config (its
# compile flags must match the library's build, so the imported target carries them) is
# the tests' HTTP client.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json 3 REQUIRED)

# Every page file is built in, found anew at each configure: a new one needs no edit here.
# The host tool pagegen writes the table as the server sends it, each page's own module
# joined with what it imports (src/web/page_script.cpp, which the program itself needs not).
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/web/page/*.html
  ${CMAKE_SOURCE_DIR}/src/web/page/*.js
  ${CMAKE_SOURCE_DIR}/src/web/page/*.css)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/src/web/page_script\\.cpp$")
add_library(page_script STATIC ${CMAKE_SOURCE_DIR}/src/web/page_script.cpp)
target_include_directories(page_script PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_executable(pagegen ${CMAKE_SOURCE_DIR}/tools/pagegen/main.cpp)
target_link_libraries(pagegen PRIVATE page_script)
set(WEB_PAGE_SOURCE ${CMAKE_BINARY_DIR}/generated/web_page.cpp)
add_custom_command(
  OUTPUT ${WEB_PAGE_SOURCE}
  COMMAND pagegen ${WEB_PAGE_SOURCE} ${WEB_PAGE_FILES}
  DEPENDS pagegen ${WEB_PAGE_FILES}
  COMMENT "Building the page into the program"
  VERBATIM)

add_library(web STATIC ${WEB_SOURCES} ${WEB_PAGE_SOURCE})
target_include_directories(web PUBLIC src)
target_link_libraries(web PUBLIC platform nlohmann_json::nlohmann_json)
