# The library in two halves. `vorlex_core` is all of it but the calls that reach the system (heap, log, threads),
# so that tests can link it against stand-ins of their own. `vorlex`, the shared object, adds the real ones.

add_library(vorlex_options INTERFACE)
target_include_directories(vorlex_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_options(vorlex_options INTERFACE
  -fno-exceptions -fno-rtti -fno-semantic-interposition -ffunction-sections -fdata-sections)
target_compile_definitions(vorlex_options INTERFACE VORLEX_WIDE_KERNELS=$<BOOL:${VORLEX_WIDE_KERNELS}>)

add_library(vorlex_core STATIC)
target_link_libraries(vorlex_core PRIVATE vorlex_options Threads::Threads)
target_include_directories(vorlex_core INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_definitions(vorlex_core INTERFACE VORLEX_WIDE_KERNELS=$<BOOL:${VORLEX_WIDE_KERNELS}>)

if(VORLEX_WIDE_KERNELS)
  # An archive of its own, linked last: of an inline function that both builds emit the linker keeps the first copy,
  # which must be the one that runs on every processor.
  add_library(vorlex_wide STATIC)
  target_link_libraries(vorlex_wide PRIVATE vorlex_options vorlex_core)
  target_compile_options(vorlex_wide PRIVATE -mavx2 -mbmi -mbmi2 -mlzcnt)
  target_compile_definitions(vorlex_wide PRIVATE VORLEX_SIMD_WIDE_BUILD)
  target_link_libraries(vorlex_core INTERFACE vorlex_wide)
endif()

add_library(vorlex SHARED $<TARGET_OBJECTS:vorlex_core>)
add_library(vorlex::vorlex ALIAS vorlex)
target_include_directories(vorlex PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
target_link_libraries(vorlex PRIVATE vorlex_options vorlex_core)
target_link_options(vorlex PRIVATE LINKER:-Bsymbolic,--gc-sections,--as-needed,-z,relro,-z,now)
set_target_properties(vorlex PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
if(NOT VORLEX_SANITIZERS)
  target_link_options(vorlex PRIVATE LINKER:--no-undefined)
endif()

function(vorlex_sources)
  target_sources(vorlex_core PRIVATE ${ARGN})
endfunction()

# Sources that are compiled a second time with 256-bit vectors; see platform/simd/width.h.
function(vorlex_wide_sources)
  vorlex_sources(${ARGN})
  if(VORLEX_WIDE_KERNELS)
    target_sources(vorlex_wide PRIVATE ${ARGN})
  endif()
endfunction()
