# The matrix parameters: registration, stored form, text form and holder.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Shaders/MatrixShaderParam.cpp)
