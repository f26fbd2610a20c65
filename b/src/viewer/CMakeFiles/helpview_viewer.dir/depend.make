# Empty dependencies file for helpview_viewer.
# This may be replaced when dependencies are built.
