# A video picture through oCVideo::UpdateRendering (demultiplexing, Theora
# decoding, conversion into the texture's pixels) against raw libtheora on
# the same packets plus the same conversion into a plain buffer, at 720p and
# 1080p, 30 fps clips written by the clip generator; with the GL module on
# Mesa, the same path with its texture upload beside a bare glTexSubImage2D.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TARN_BENCH_THEORA REQUIRED IMPORTED_TARGET ogg theoradec)
tarn_bench(BenchVideo SOURCES ${CMAKE_CURRENT_LIST_DIR}/VideoBench.cpp MODULES Video Theora VideoGen Render GlEngine LIBS PkgConfig::TARN_BENCH_THEORA)
target_compile_definitions(BenchVideo PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
