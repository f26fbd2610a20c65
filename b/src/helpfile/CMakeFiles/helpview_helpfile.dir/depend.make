# Empty dependencies file for helpview_helpfile.
# This may be replaced when dependencies are built.
