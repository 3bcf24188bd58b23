# A declared graph over the small tree in Tree/, in the form the build writes
# it, with one fault of each kind the layering check must find.
set(TARN_LAYERING_ROOT "${CMAKE_CURRENT_LIST_DIR}/Tree")
set(r "${TARN_LAYERING_ROOT}")
set(TARN_LAYERING_PROJECTS "Game")
set(TARN_LAYERING_MODULES "Low;Mid;High;Renamed;CycA;CycB;CycC;Self")
# Low includes Mid, which it does not depend on.
set(TARN_LAYERING_MODULE_Low_DEPS "")
set(TARN_LAYERING_MODULE_Low_DIR "${r}/Src/Common/Low")
set(TARN_LAYERING_MODULE_Low_DECL "${r}/Src/Common/Low/CMakeLists.txt")
set(TARN_LAYERING_MODULE_Mid_DEPS "Low")
set(TARN_LAYERING_MODULE_Mid_DIR "${r}/Src/Common/Mid")
set(TARN_LAYERING_MODULE_Mid_DECL "${r}/Src/Common/Mid/CMakeLists.txt")
# High reaches Low through Mid (fine) and includes the game (a fault).
set(TARN_LAYERING_MODULE_High_DEPS "Mid;Missing")
set(TARN_LAYERING_MODULE_High_DIR "${r}/Src/Common/High")
set(TARN_LAYERING_MODULE_High_DECL "${r}/Src/Common/High/CMakeLists.txt")
# Declared under another name than its folder.
set(TARN_LAYERING_MODULE_Renamed_DEPS "")
set(TARN_LAYERING_MODULE_Renamed_DIR "${r}/Src/Common/Folder")
set(TARN_LAYERING_MODULE_Renamed_DECL "${r}/Src/Common/Folder/CMakeLists.txt")
# A three-module cycle, reported once.
set(TARN_LAYERING_MODULE_CycA_DEPS "CycB")
set(TARN_LAYERING_MODULE_CycA_DIR "${r}/Src/Common/CycA")
set(TARN_LAYERING_MODULE_CycA_DECL "${r}/Src/Common/CycA/CMakeLists.txt")
set(TARN_LAYERING_MODULE_CycB_DEPS "CycC;Low")
set(TARN_LAYERING_MODULE_CycB_DIR "${r}/Src/Common/CycB")
set(TARN_LAYERING_MODULE_CycB_DECL "${r}/Src/Common/CycB/CMakeLists.txt")
set(TARN_LAYERING_MODULE_CycC_DEPS "CycA")
set(TARN_LAYERING_MODULE_CycC_DIR "${r}/Src/Common/CycC")
set(TARN_LAYERING_MODULE_CycC_DECL "${r}/Src/Common/CycC/CMakeLists.txt")
# A module naming itself.
set(TARN_LAYERING_MODULE_Self_DEPS "Self")
set(TARN_LAYERING_MODULE_Self_DIR "${r}/Src/Common/Self")
set(TARN_LAYERING_MODULE_Self_DECL "${r}/Src/Common/Self/CMakeLists.txt")
set(TARN_LAYERING_TARGETS "TestMid;Tool")
# The test folder of Mid includes High.
set(TARN_LAYERING_TARGET_TestMid_ROOTS "Mid")
set(TARN_LAYERING_TARGET_TestMid_DECL "${r}/Tests/Mid/CMakeLists.txt")
set(TARN_LAYERING_TARGET_TestMid_DIR "${r}/Tests/Mid")
# A program linked with Low and a misspelt module includes High.
set(TARN_LAYERING_TARGET_Tool_ROOTS "Low;Hihg")
set(TARN_LAYERING_TARGET_Tool_DECL "${r}/Src/Tools/Tool/CMakeLists.txt")
set(TARN_LAYERING_TARGET_Tool_FILES "${r}/Src/Tools/Tool/oTool.cpp")
