# Precompiled headers. Nearly every source includes the same Qt and standard headers (and in the
# office layer the same UNO headers), and parsing them costs most of a compilation: each target
# parses them once into a precompiled header instead of once per source, and the tests share one.
option(STENCILRY_PRECOMPILED_HEADERS "Precompile the Qt, standard and UNO headers" ON)

set(STENCILRY_PCH_CORE
    <algorithm> <functional> <memory> <optional> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QRegularExpression>
    <QString> <QStringList>)
set(STENCILRY_PCH_GUI ${STENCILRY_PCH_CORE} <QFont> <QImage> <QPainter> <QRectF>)
set(STENCILRY_PCH_WIDGETS ${STENCILRY_PCH_GUI}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
set(STENCILRY_PCH_UNO ${STENCILRY_PCH_CORE}
    <com/sun/star/beans/PropertyValue.hpp> <com/sun/star/beans/XPropertySet.hpp>
    <com/sun/star/container/XIndexAccess.hpp> <com/sun/star/lang/XComponent.hpp>
    <com/sun/star/text/XText.hpp> <com/sun/star/uno/Reference.hxx> <rtl/ustring.hxx>)
set(STENCILRY_PCH_TESTS ${STENCILRY_PCH_WIDGETS} <QProcess> <QSettings> <QTemporaryDir> <QTest>)

# stencilry_precompile(target CORE|GUI|WIDGETS|UNO|TESTS)
function(stencilry_precompile target set)
    if(STENCILRY_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${STENCILRY_PCH_${set}})
    endif()
endfunction()

# stencilry_precompile_test(target): all tests reuse one precompiled header, made by a target of
# its own with nothing but QtTest's and Qt Widgets' flags: the compiler refuses a header made with a
# definition that the source lacks or defines otherwise. QtTest defines the test's own folders
# (for QFINDTESTDATA, which our tests do not use: they find their data through
# STENCILRY_TEST_DATA_DIR); the definitions are taken back so that every test compiles alike.
set(STENCILRY_TEST_COMPILE_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
function(stencilry_precompile_test target)
    target_compile_options(${target} PRIVATE ${STENCILRY_TEST_COMPILE_OPTIONS})
    if(NOT STENCILRY_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers stencilry_test_precompiled)
    if(NOT TARGET ${headers})
        # CMake finds a reused header only through a target with a source of its own.
        set(source ${PROJECT_BINARY_DIR}/tests/${headers}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header is made here.\n")
        add_library(${headers} OBJECT ${source})
        set_target_properties(${headers} PROPERTIES AUTOMOC OFF)
        target_link_libraries(${headers} PRIVATE Qt6::Test Qt6::Widgets)
        target_compile_options(${headers} PRIVATE ${STENCILRY_TEST_COMPILE_OPTIONS})
        stencilry_precompile(${headers} TESTS)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${headers})
    # A test includes its own moc output, so the file AUTOMOC compiles beside it is empty: loading
    # the header there would cost more than the whole file.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
