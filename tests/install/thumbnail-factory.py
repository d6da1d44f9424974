#!/usr/bin/python3
"""GNOME's thumbnail factory (gnome-desktop, as GNOME Files uses it) asked for the large
thumbnail of each document given, with the type GLib finds for it; writes each as
<output-folder>/<name>.png and prints one line per document: its name, its type and
"thumbnail WxH" or "no thumbnail". Usage: thumbnail-factory.py OUTPUT-FOLDER DOCUMENT..."""
import os
import sys

import gi

gi.require_version("GnomeDesktop", "3.0")
from gi.repository import Gio, GnomeDesktop  # noqa: E402

factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.LARGE)
for path in sys.argv[2:]:
    document = Gio.File.new_for_path(path)
    info = document.query_info("standard::content-type,time::modified", 0, None)
    mime = info.get_content_type()
    mtime = info.get_attribute_uint64("time::modified")
    uri = document.get_uri()
    picture = None
    if factory.can_thumbnail(uri, mime, mtime):
        try:
            picture = factory.generate_thumbnail(uri, mime, None)
        except Exception as e:  # the thumbnailer failed: the factory says how
            print(os.path.basename(path), mime, "no thumbnail:", e)
            continue
    name = os.path.basename(path)
    if picture is None:
        print(name, mime, "no thumbnail")
        continue
    picture.savev(os.path.join(sys.argv[1], name + ".png"), "png", [], [])
    print(name, mime, "thumbnail %dx%d" % (picture.get_width(), picture.get_height()))
