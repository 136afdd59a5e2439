find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent Svg Test LinguistTools)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenCV 4 REQUIRED COMPONENTS core imgproc imgcodecs objdetect)
# exiv2 0.27's version file wants an exact match, so ask for none.
find_package(exiv2 REQUIRED CONFIG)
find_package(GTest REQUIRED)

# The face and eye cascades come with opencv-data.
find_path(MORAVEL_OPENCV_DATA_DIR haarcascade_frontalface_default.xml
  PATHS /usr/share/opencv4/haarcascades /usr/share/opencv/haarcascades
  NO_DEFAULT_PATH)
if(NOT MORAVEL_OPENCV_DATA_DIR)
  set(MORAVEL_OPENCV_DATA_DIR "/usr/share/opencv4/haarcascades")
endif()
