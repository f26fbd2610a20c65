# Empty dependencies file for helpview-build.
# This may be replaced when dependencies are built.
