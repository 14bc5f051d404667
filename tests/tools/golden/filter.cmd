# --filter narrows the walk to the records for which the expression is true,
# as the product list narrows the main grid.
quorvel-dbf create Maindb.dbf --schema main
quorvel-dbf append Maindb.dbf ISSUEID=m01459 PRODUCT=Editor STATUS=New SUBJECT=Crash
quorvel-dbf append Maindb.dbf ISSUEID=m01500 PRODUCT=Compiler STATUS=Open SUBJECT=Slow
quorvel-dbf append Maindb.dbf ISSUEID=m0930 PRODUCT=Editor STATUS=Closed SUBJECT=Typo
quorvel-dbf append Maindb.dbf ISSUEID=m01010 "PRODUCT=Editor 2" STATUS=Open
quorvel-dbf append Maindb.dbf ISSUEID=m0111 PRODUCT=Editor STATUS=Open SUBJECT=Gone
quorvel-dbf delete Maindb.dbf 5
quorvel-dbf count Maindb.dbf --filter "PRODUCT='Editor'"
quorvel-dbf count Maindb.dbf --filter "PRODUCT='Editor'" --all
quorvel-dbf list Maindb.dbf --filter "PRODUCT='Editor'"
quorvel-dbf count Maindb.dbf --filter "PRODUCT='Editor' AND STATUS<>'Closed'"
quorvel-dbf count Maindb.dbf --filter "PRODUCT='Nothing'"
quorvel-dbf count Maindb.dbf --filter "PRODUCT='Editor*'"
quorvel-dbf list Maindb.dbf --filter "PRODUCT='Editor"
