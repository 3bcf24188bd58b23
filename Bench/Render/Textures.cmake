# Reading a cooked 2048² texture with its mips against one read of its bytes,
# halving a 2048² image against a plain integer 2×2 average, and the GL install
# of a 2048² texture against a bare glTexImage2D.
tarn_bench(BenchTextures SOURCES ${CMAKE_CURRENT_LIST_DIR}/TexturesBench.cpp MODULES Render GlEngine)
