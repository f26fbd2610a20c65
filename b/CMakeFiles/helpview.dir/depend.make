# Empty dependencies file for helpview.
# This may be replaced when dependencies are built.
