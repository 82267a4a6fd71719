# SPDX-License-Identifier: MIT
# Writes offline.js, which the page's service worker reads: the list of the page's files and a
# version that changes with any of them, which names the worker's cache.
# usage: cmake -DSITE=DIR -DFILES=a|b|c -DVERSION=1.00 -DOUT=FILE -P offline.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
set(list "")
foreach(file IN LISTS files)
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND list "    \"${file}\",\n")
endforeach()
string(SHA256 content "${digests}")
string(SUBSTRING "${content}" 0 16 content)
file(WRITE "${OUT}" "// Made by the build (frontends/web/bake/offline.cmake): the page's files and the version
// that names their cache.
self.offline = {
  version: \"${VERSION}-${content}\",
  files: [
    \"./\",
${list}  ],
};
")
