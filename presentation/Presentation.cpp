// The match picture.
