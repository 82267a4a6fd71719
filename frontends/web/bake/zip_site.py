#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Packs the built page into the release's zip: the site's files, as the build declares them,
under one folder of the zip's name, with the program's licence beside the page, every file and
folder in name order with the same date and modes, so that the same page gives the same zip byte
for byte.

The date is the last commit's when SOURCE_DATE_EPOCH says it (tools/release.sh), the release
date otherwise.

usage: zip_site.py SITE ZIP FOLDER LICENCE RELEASE_DATE FILE...
       (RELEASE_DATE as YYYY-MM-DD; the FILEs relative to SITE)
"""

import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 7:
        sys.exit(__doc__)
    site, out, folder, licence, release_date = argv[1:6]
    if "SOURCE_DATE_EPOCH" in os.environ:
        date = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
    else:
        date = tuple(int(part) for part in release_date.split("-")) + (0, 0, 0)
    # Zip dates start in 1980.
    date = max(date, (1980, 1, 1, 0, 0, 0))

    entries = {"LICENSE.txt": licence}
    for name in argv[6:]:
        entries[name] = os.path.join(site, name)
        # Its folders, each once.
        parts = name.split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            entries["/".join(parts[:depth])] = None
    with zipfile.ZipFile(out + ".part", "w") as archive:
        for name in [""] + sorted(entries):
            path = entries.get(name)
            directory = path is None
            info = zipfile.ZipInfo(f"{folder}/{name}" + ("/" if directory and name else ""), date)
            info.create_system = 3  # Unix, for the modes
            info.external_attr = (0o40755 if directory else 0o100644) << 16
            if directory:
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as file:
                    archive.writestr(info, file.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main(sys.argv)
