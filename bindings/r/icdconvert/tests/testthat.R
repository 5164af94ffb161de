library(testthat)
library(icdconvert)

test_check("icdconvert")
