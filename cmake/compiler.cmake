# Settings for everything that the project compiles.

set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra -Wshadow -Wundef -Wvla -Wformat=2)

# Floating-point results must be the same on every processor.
add_compile_options(-ffp-contract=off)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Signed vector lanes wrap, as they do under Clang. Scalar overflow stays a fault: the sanitizers look for it.
  add_compile_options(-fwrapv -Wno-psabi)
else()
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fconstexpr-steps=33554432>)
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  add_compile_options(-march=x86-64-v2)
else()
  set(VORLEX_WIDE_KERNELS OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_compile_options(-mfpu=neon)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # A hot loop copies the bit reader (20 bytes here) into a local, which GCC otherwise keeps in memory.
      add_compile_options(--param=sra-max-scalarization-size-Ospeed=24)
    endif()
  endif()
endif()

if(VORLEX_SANITIZERS)
  add_compile_options(-fsanitize=${VORLEX_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VORLEX_SANITIZERS})
  add_compile_definitions(VORLEX_SANITIZED)
endif()
