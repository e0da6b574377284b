# cmake -D CPACK=... -D CONFIG=... -D PACKAGE_DIR=... -P KelvaroWritePackage.cmake
# Writes the package into a folder of its own, so that it holds this package and nothing older.
file(REMOVE_RECURSE "${PACKAGE_DIR}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -B "${PACKAGE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
