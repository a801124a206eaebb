# Run by the browser build after the program is linked (cmake -P): copies the page's files next
# to zuvik.js, zuvik.wasm and zuvik.data in WEB_DIR and writes the service worker with the
# build's version, a hash of every file it caches, so that a new build is a new worker.
#   cmake -DSOURCE_DIR=<repository> -DWEB_DIR=<build>/web -P web-page.cmake
set(page index.html page.js page.css manifest.webmanifest icon-192.png icon-512.png)
foreach(file ${page})
  configure_file(${SOURCE_DIR}/web/${file} ${WEB_DIR}/${file} COPYONLY)
endforeach()
set(hashes "")
foreach(file ${page} zuvik.js zuvik.wasm zuvik.data)
  file(SHA256 ${WEB_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 ZUVIK_WEB_VERSION)
configure_file(${SOURCE_DIR}/web/sw.js ${WEB_DIR}/sw.js @ONLY)
