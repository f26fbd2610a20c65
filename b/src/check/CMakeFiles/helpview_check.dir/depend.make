# Empty dependencies file for helpview_check.
# This may be replaced when dependencies are built.
