# Empty custom commands generated dependencies file for helpview_man_pages.
# This may be replaced when dependencies are built.
