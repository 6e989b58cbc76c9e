# The cross-compiler must never see /usr/include itself, only links to the header-only
# libraries we use. The native build gets the same folder, so both see one set of headers.
set(VQ_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${VQ_THIRD_PARTY_INCLUDE})
foreach(name nlohmann fmt boost)
  if(NOT EXISTS ${VQ_THIRD_PARTY_INCLUDE}/${name})
    file(CREATE_LINK /usr/include/${name} ${VQ_THIRD_PARTY_INCLUDE}/${name} SYMBOLIC)
  endif()
endforeach()

add_library(vq_third_party INTERFACE)
target_include_directories(vq_third_party SYSTEM INTERFACE ${VQ_THIRD_PARTY_INCLUDE})
target_compile_definitions(vq_third_party INTERFACE
    FMT_HEADER_ONLY
    BOOST_REGEX_STANDALONE
    BOOST_ALL_NO_LIB
    JSON_USE_IMPLICIT_CONVERSIONS=0)

# GoogleTest, built from Debian's sources with our own compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
